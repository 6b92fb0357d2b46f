#pragma once
// The aim's fold: a direction behind the angler is mirrored forward (pulling back aims ahead,
// like a slingshot) and held inside the 90-degree cone around the facing.
namespace game {

// a in degrees, 0 to 360; facing 0 up, 1 down, 2 left, 3 right (others: unchanged).
float FoldIntoCone(int facing, float a);

}  // namespace game
