// The best position of each of a result's engines in this search's answers,
// by the engine's index in the result's engine list.
//
// Most results are found by a few engines, so their positions are kept inside
// the result itself: merging a hit then reads no further memory for them, and
// a large search makes one allocation fewer per result. Past the few kept
// inside, the positions move to the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace trawler::results {

class EnginePositions {
 public:
  std::size_t size() const { return FSize; }
  std::uint32_t operator[](std::size_t index) const { return Data()[index]; }
  std::uint32_t& operator[](std::size_t index) { return Data()[index]; }

  // Makes the list `count` long, filling new entries with `fill`.
  void resize(std::size_t count, std::uint32_t fill) {
    Reserve(count);
    std::uint32_t* data = Data();
    for (std::size_t i = FSize; i < count; ++i) data[i] = fill;
    FSize = static_cast<std::uint32_t>(count);
  }
  void push_back(std::uint32_t position) {
    Reserve(FSize + 1);
    Data()[FSize++] = position;
  }

 private:
  static constexpr std::size_t kInside = 4;

  std::uint32_t* Data() { return FHeap ? FHeap.get() : FInside; }
  const std::uint32_t* Data() const { return FHeap ? FHeap.get() : FInside; }
  void Reserve(std::size_t count) {
    const std::size_t capacity = FHeap ? FHeapCapacity : kInside;
    if (count <= capacity) return;
    const std::size_t grown = std::max(count, capacity * 2);
    auto moved = std::make_unique<std::uint32_t[]>(grown);
    std::copy(Data(), Data() + FSize, moved.get());
    FHeap = std::move(moved);
    FHeapCapacity = static_cast<std::uint32_t>(grown);
  }

  std::uint32_t FInside[kInside] = {};
  std::uint32_t FSize = 0;
  std::uint32_t FHeapCapacity = 0;
  std::unique_ptr<std::uint32_t[]> FHeap;
};

}  // namespace trawler::results
