// A first session as a player clicks through it: the agreement, the title, the first map,
// the tackle box, the map list and another map, all through the real content files.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "game/core/GameSetup.h"

namespace {

TEST(GameFlow, FromTheAgreementToASecondMapByClicking) {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 2;
  c.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
  qe::Engine engine(c);
  std::string error;
  ASSERT_TRUE(engine.Open(&error)) << error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;

  std::ostringstream out, err;
  qe::Console console(engine, out, err);
  std::istringstream script(R"(step 5
# Nothing but the title answers before the agreement.
call ChangeGUIState 20
expect guiState == 10
click "Accept Button"
expect agreedToPrivacyPolicyAndTermsOfService == true
step 100
# A first game starts where the tutorial is taught, on Falls Creek.
click "Start Button"
step 30
expect currentLevelNumber == 3
expect guiState == 100
key down Escape
step 2
key up Escape
step 20
expect guiState == 30
click "World Map Button"
step 30
expect guiState == 20
click "Map Button Forest Pond"
step 30
expect currentLevelNumber == 5
expect guiState == 100
key down A
step 30
key up A
expect facingDirection == 2
)");
  std::string line;
  int n = 0;
  while (std::getline(script, line))
    if (!console.RunLine(line, ++n)) break;
  EXPECT_EQ(console.exitStatus(), 0) << out.str() << err.str();
  EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
}

}  // namespace
