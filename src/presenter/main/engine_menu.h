#pragma once
// The Engines tab's context menu for one row: which of Play, Pause and Stop shows checked
// (they form a radio group that shows the engine's state) and which entries are enabled. A
// resting site offers to be searched anyway instead of a repeat of a request it never got.

namespace trawler::presenter {

struct EngineMenuInputs {
  bool Linked = false;      // the row still points at an engine
  int Picture = 0;          // the row's state picture (EnginePicture)
  bool HasLastUrl = false;  // the engine's last request address is not empty
  bool CanRepeat = false;   // the engine can send its last request again
  bool Resting = false;     // the site rests and was not asked (and is not resumed yet)
};

struct EngineMenuState {
  bool PlayChecked = false, PauseChecked = false, StopChecked = false;
  bool PlayEnabled = false, PauseEnabled = false, StopEnabled = false;
  bool RepeatEnabled = false, OpenEnabled = false, CopyEnabled = false;
  // Search it anyway: a resting site is asked in the next search.
  bool ResumeEnabled = false;
};

EngineMenuState EngineMenuFor(const EngineMenuInputs &in);

}  // namespace trawler::presenter
