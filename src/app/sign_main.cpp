// trawler-sign: key pairs and signatures for the web update's update lists.
#include <iostream>
#include <string>
#include <vector>

#include "app/sign/sign_tool.h"

int main(int argc, char **argv) {
  return trawler::sign::RunSignTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                    std::cerr);
}
