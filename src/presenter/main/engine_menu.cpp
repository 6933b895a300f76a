/*
 * Works out the check marks and enabled entries of an Engines row's context menu from the row's
 * picture and the engine's flags.
 */
#include "presenter/main/engine_menu.h"

namespace trawler::presenter {

EngineMenuState EngineMenuFor(const EngineMenuInputs &in) {
  EngineMenuState m;
  if (!in.Linked) return m;  // the engines were replaced: the row's commands do nothing
  const int p = in.Picture;
  // With EnginePicture, 1 is working and 2 suspended; 3 (done) and 4 (error) both check Stop.
  m.PauseChecked = p == 2;
  m.PlayChecked = p == 1;
  m.StopChecked = p > 2;
  m.OpenEnabled = in.HasLastUrl;
  m.CopyEnabled = in.HasLastUrl;
  // Repeat is only offered for a finished or failed engine that has a last address, can repeat,
  // and is not resting.
  m.RepeatEnabled = m.OpenEnabled && p > 2 && in.CanRepeat && !in.Resting;
  m.ResumeEnabled = in.Resting;
  // Play is enabled for a queued or suspended engine and Pause for a queued or working one; Stop
  // is enabled until the engine has finished or failed.
  m.PlayEnabled = !m.PlayChecked && (p == 0 || p == 2);
  m.PauseEnabled = !m.PauseChecked && (p == 0 || p == 1);
  m.StopEnabled = !m.StopChecked && p <= 2;
  return m;
}

}  // namespace trawler::presenter
