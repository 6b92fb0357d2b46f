#pragma once
// A control's call into game code by name: a method name and constant arguments, looked up
// in the engine's Registry when the control fires, so content files can write
// "ChangeGUIState(20)" without knowing which component answers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace qe {

class Engine;
class Scene;

struct UIBinding {
  UIBinding() = default;
  explicit UIBinding(std::string methodName, std::vector<Value> arguments = {})
      : method(std::move(methodName)), args(std::move(arguments)) {}

  std::string method;
  std::vector<Value> args;

  // Parses "Name", "Name()" or "Name(1, 2.5, true, \"text\", (1, 2))". Returns false with a
  // message when the text is not of that form.
  static bool Parse(std::string_view text, const Scene& scene, UIBinding& out, std::string* error);

  // Calls the first registered method of that name whose parameters take the arguments
  // (whole numbers widen to float or double). A binding that finds nothing to call says so
  // on stderr once, naming the method, and stays quiet after that.
  bool Invoke(Engine& engine) const;

  std::string ToString() const;

 private:
  // Shared by copies of the binding, so a template's instances do not repeat the report.
  std::shared_ptr<bool> reported_ = std::make_shared<bool>(false);
};

// Runs each binding in order; a copy is taken first so a handler may edit the list.
void InvokeAll(Engine& engine, const std::vector<UIBinding>& bindings);

}  // namespace qe
