/*
 * Lays out a flow of tappable chips once, at Start, and then makes room for them. AddChip tracks
 * the next free position in x_ and rows_, which Start reads afterwards to size the row and push
 * the names list down. Taps go either to the players' controller, which seats a whole table, or to
 * the first blank name field.
 */
#include "setup/remembered_players_display.h"

#include <algorithm>

#include "history/remembered_players.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/button.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr float kChipHeight = kit::kTouchTarget;
constexpr float kGap = 12;
constexpr int kMaxRows = 2;
constexpr float kMaxChipWidth = 320;
constexpr float kRowWidth = 720 - 2 * kit::kMargin;

// Wide enough for the caption at the body size; the label shrinks what is wider still.
float ChipWidth(const std::string& caption) {
  size_t characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "João" counts 4 and not
  // 5.
  for (unsigned char c : caption)
    if ((c & 0xC0) != 0x80) ++characters;
  // Four characters give 52 + 76 = 128; from 15 characters on the cap of 320 applies.
  return std::min(kMaxChipWidth, 52 + 19.0f * static_cast<float>(characters));
}

}  // namespace

void RememberedPlayersDisplay::Awake() {
  platform::Require(*this, chips_, "the chips' row");
  platform::Require(*this, names_, "the names' list");
  platform::Require(*this, players_, "the players' controller");
  platform::Require(*this, fields_, "the name fields");
}

void RememberedPlayersDisplay::Start() {
  // CanSeat searches the list that TypePlayersController::Start fills, so that Start has to run
  // first; with an empty list this chip is left out. The tap handler keeps its own copy of the
  // table, as the local one ends with this method.
  if (auto table = RememberedPlayers::LastTable(); table && players_->CanSeat(table->numberOfPlayers, table->grouping))
    AddChip("SameTable", "Mesma mesa", [this, table = *table] { players_->SeatTable(table); });
  // Stops at the first name that finds no room, even if a shorter one after it would fit.
  for (const std::string& name : RememberedPlayers::RecentNames())
    if (!AddChip("Recent " + name, name, [this, name] { TypeInFirstEmptyField(name); })) break;
  if (rows_ == 0) return;
  // Counts a gap below the last row too, which separates the chips from the names.
  const float height = rows_ * (kChipHeight + kGap);
  chips_->Transform().SetSizeDelta({chips_->Transform().SizeDelta().x, height});
  platform::RectTransform& names = names_->Transform();
  // The list moves down and shrinks by the same height, so its bottom edge stays where it was.
  names.SetAnchoredY(names.AnchoredPosition().y + height);
  names.SetSizeDelta({names.SizeDelta().x, names.SizeDelta().y - height});
}

bool RememberedPlayersDisplay::AddChip(const std::string& name, const std::string& caption,
                                       std::function<void()> onTap) {
  const float width = ChipWidth(caption);
  // The first chip always opens a row; a later one does so when it would cross the right edge.
  if (rows_ == 0 || x_ + width > kRowWidth) {
    if (rows_ == kMaxRows) return false;
    ++rows_;
    x_ = 0;
  }
  const bool sameTable = name == "SameTable";
  auto& chip = kit::TextButton(*chips_, name, caption, sameTable ? kit::ButtonStyle::Primary : kit::ButtonStyle::Secondary);
  chip.GetObject().Transform().Place({0, 0}, {x_, (rows_ - 1) * (kChipHeight + kGap)}, {width, kChipHeight});
  chip.OnClick(std::move(onTap));
  // The gap is added after the chip and not tested above, so a chip may end exactly at the row's
  // width.
  x_ += width + kGap;
  return true;
}

void RememberedPlayersDisplay::TypeInFirstEmptyField(const std::string& name) {
  // Asks for the entries at each tap, since they are rebuilt when the count or grouping changes.
  // With no blank field the name is dropped.
  for (PlayerInputFieldDisplay* entry : fields_->Players())
    for (platform::TextField* field : entry->Fields())
      if (field->Text().find_first_not_of(" \t") == std::string::npos) {
        field->SetText(name);
        return;
      }
}

}  // namespace Vessora::Tallykeep::V2
