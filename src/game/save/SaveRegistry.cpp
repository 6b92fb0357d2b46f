// The save subsystem's methods in the hub's table.
#include "game/core/PlayerController.h"

namespace game {

// Adds the save state and the save methods to the hub's table under text names. The record itself,
// the carried keys and the queue of waiting notices are not added here.
void RegisterSaveFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  // Each name is a plain string beside its member pointer. The compiler checks the pointer but not
  // the string, so renaming a member means changing both by hand.
  b.field("damagedSaveKeptAs", &P::damagedSaveKeptAs)
      .field("lastSaveFailed", &P::lastSaveFailed)
      .field("saveNoticeShowing", &P::saveNoticeShowing)
      .field("referenceToSaveNotice", &P::referenceToSaveNotice)
      .field("referenceToSaveNoticeText", &P::referenceToSaveNoticeText)
      .field("referenceToSaveNoticeFolder", &P::referenceToSaveNoticeFolder)
      .field("savingSwitchedOff", &P::savingSwitchedOff)
      .field("savingSwitchedOffPath", &P::savingSwitchedOffPath)
      .field("saveFileTarget", &P::saveFileTarget)
      .method("DoSaveGlobalGameInformation", &P::DoSaveGlobalGameInformation)
      .method("DoLoadGlobalGameInformation", &P::DoLoadGlobalGameInformation)
      .method("DeleteGlobalGameInformation", &P::DeleteGlobalGameInformation)
      .method("ResetGameToDefault", &P::ResetGameToDefault)
      .method("ShowSaveNotice", &P::ShowSaveNotice)
      .method("DismissSaveNotice", &P::DismissSaveNotice);
}

}  // namespace game
