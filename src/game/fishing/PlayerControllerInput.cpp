// The pointer handler of the casting input. Pressing and releasing are here now, since the
// joystick reader walks the angler only while a finger is down; the rod position, the aim and
// the casting strokes come with the fishing subsystem.
#include "game/core/PlayerController.h"

namespace game {

void PlayerController::HandleTouch(qe::Vec3 p, int phase) {
  if (phase == 0) {
    // Rod position from where the screen is pressed, and the aim, come first here.
    pressingDown = true;
    startPos = p.xy();
    totalNumberOfSwipesSincePressingDown = 0;
    dragState = 0;
    GUIRodAnimationCount = 1;
    GUIRodAnimationCounter = 0;
  } else if (phase == 1) {
    // Moved: rod position, aim, casting strokes and the upward hook swipe.
  } else if (phase == 3) {
    pressingDown = false;
    // Ended: releasing the cast after enough strokes, or the stroke remark.
  }
  // Stationary (2) and cancelled (4) do nothing.
}

}  // namespace game
