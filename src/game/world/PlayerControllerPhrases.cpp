// The hub's speech bubble: choosing a remark by its phrase code, its countdown and the
// delayed remark.
#include "engine/Engine.h"
#include "game/core/PlayerController.h"
#include "game/world/SpeechBubble.h"

namespace game {

namespace {

// The text of a row for the hub's state; nullptr leaves the bubble's text as it is.
const std::string* ChooseText(PlayerController& hub, const PhraseRow& row, qe::Random& rnd) {
  auto draw = [&rnd](const std::vector<std::string>& texts) -> const std::string* {
    if (texts.empty()) return nullptr;
    if (texts.size() == 1) return &texts[0];
    return &texts[static_cast<size_t>(rnd.Range(0, static_cast<int>(texts.size()) - 1))];
  };
  switch (row.kind) {
    case PhraseRow::Kind::Choice:
      return draw(row.texts);
    case PhraseRow::Kind::CastDirection:
      if (hub.totalNumberOfSwipesSincePressingDown > 2) {
        int f = hub.facingDirection;
        if (f < 0 || f > 3) return nullptr;
        return &row.byFacing[static_cast<size_t>(f)];
      }
      return &row.weak;
    case PhraseRow::Kind::Weather: {
      bool snow = hub.currentLevelNumber == 1 || hub.currentLevelNumber == 11;
      if (snow) return hub.isDownPour ? &row.snowDownpour : &row.snow;
      return hub.isDownPour ? &row.rainDownpour : &row.rain;
    }
    case PhraseRow::Kind::Chain:
      for (const PhraseRow::ChainStep& s : row.chain)
        if (rnd.Range(0, s.oneIn - 1) == 0) return &s.text;
      return &row.otherwise;
    case PhraseRow::Kind::Stalagmite: {
      if (hub.stalagmitePhraseSpoken) return nullptr;
      size_t r = static_cast<size_t>(rnd.Range(0, static_cast<int>(row.texts.size()) - 1));
      // The warning can come again and again; once the forest is named it is not named twice.
      if (r >= 1) hub.stalagmitePhraseSpoken = true;
      return &row.texts[r];
    }
    case PhraseRow::Kind::Cold:
      return hub.isDownPour ? &row.downpour : &row.texts[0];
  }
  return nullptr;
}

}  // namespace

void PlayerController::SetTextPhrasesState(int tempState) {
  int code = tutorialState >= 1 ? 0 : tempState;
  textPhrasesState = code;
  counterTextPhrases = -10;
  qe::GameObject* obj = TextPhrasesReference.get();
  SpeechBubble* bubble = obj ? obj->GetComponent<SpeechBubble>() : nullptr;
  if (!bubble) return;
  bubble->color = {1, 1, 0, 1};
  const PhraseRow* row = bubble->phrases ? bubble->phrases->Find(code) : nullptr;
  if (!row) return;  // an unknown code only restarts the countdown of whatever is up
  if (const std::string* text = ChooseText(*this, *row, engine().random())) bubble->text = *text;
  if (row->counter != -10) counterTextPhrases = row->counter;
  if (row->counts == 1) ++numberTimesClick1;
  if (row->counts == 2) ++numberTimesClick2;
  if (row->savesGame) DoSaveGlobalGameInformation("0");  // the phrase paid a reward
}

void PlayerController::TextPhrasesCountdownStep() {
  if (textPhrasesState == 0) return;
  ++counterTextPhrases;
  if (counterTextPhrases > 70) {
    if (qe::GameObject* obj = TextPhrasesReference.get())
      if (auto* bubble = obj->GetComponent<SpeechBubble>()) bubble->text.clear();
    textPhrasesState = 0;
    counterTextPhrases = 0;
  }
}

int PlayerController::InfoTextAfterTime(float waitTime, int infoText) {
  qe::Ref<qe::Component> self = baseRef();
  const int id = engine().timers().After(self, waitTime, [self, infoText] {
    auto* hub = static_cast<PlayerController*>(self.get());
    if (!hub) return;
    hub->SetTextPhrasesState(infoText);
    // A remark replaces the remarks still waiting, and nothing else: stopping every routine on
    // the hub would also cancel a fly that is about to land.
    for (int other : hub->pendingInfoTexts) hub->engine().timers().Stop(other);
    hub->pendingInfoTexts.clear();
  });
  pendingInfoTexts.push_back(id);
  return id;
}

}  // namespace game
