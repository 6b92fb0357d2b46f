#include "demo/DemoScene.h"

namespace demo {

bool BuildDemoScene(qe::Engine& engine, std::string*) {
  engine.scene().CreateObject("Demo");
  return true;
}

}  // namespace demo
