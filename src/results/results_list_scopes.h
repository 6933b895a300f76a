// Scopes the result list wraps around its bulk operations.
#pragma once

#include "results/results_list.h"

namespace trawler::results {

// OnBeginUpdate now, OnEndUpdate when the scope ends - also when an
// exception leaves it - so the view repaints once per operation.
class tResultsList::UpdateScope {
 public:
  explicit UpdateScope(tResultsList& list) : FList(list) { FList.Raise(FList.OnBeginUpdate); }
  ~UpdateScope() { FList.Raise(FList.OnEndUpdate); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  tResultsList& FList;
};

// Holds OnUpdate back while many results change one by one (its listeners
// hear none of those changes), and lets it through again afterwards.
class tResultsList::HeldUpdate {
 public:
  explicit HeldUpdate(tResultsList& list) : FList(list) { ++FList.FUpdateHeld; }
  ~HeldUpdate() { --FList.FUpdateHeld; }
  HeldUpdate(const HeldUpdate&) = delete;
  HeldUpdate& operator=(const HeldUpdate&) = delete;

 private:
  tResultsList& FList;
};

// Writes the permanent black list once, when the last of several changes
// made inside the scope is done.
class tResultsList::BlackSaveHold {
 public:
  explicit BlackSaveHold(tResultsList& list) : FList(list) { ++FList.FBlackSaveHold; }
  ~BlackSaveHold() {
    if (--FList.FBlackSaveHold == 0 && FList.FBlackSavePending) {
      FList.FBlackSavePending = false;
      FList.SaveBlackList();
    }
  }
  BlackSaveHold(const BlackSaveHold&) = delete;
  BlackSaveHold& operator=(const BlackSaveHold&) = delete;

 private:
  tResultsList& FList;
};

}  // namespace trawler::results
