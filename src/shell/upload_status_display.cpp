/*
 * Turns two game counts into the caption and visibility of one row. A signed-out user or a null
 * store gives zero for both counts, which hides the row. A tap queues the kept games first, then
 * asks the outbox to send, then refreshes, so the row is read again without waiting for the timer.
 */
#include "shell/upload_status_display.h"

#include "core/account_session.h"
#include "history/history_store.h"
#include "history/upload_outbox.h"
#include "platform/scene/object.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

namespace {

std::string Games(int count) { return std::to_string(count) + (count == 1 ? " partida" : " partidas"); }

}  // namespace

void UploadStatusDisplay::SendKeptGames() {
  if (HistoryStore* store = HistoryStore::Shared(); store && AccountSession::IsSignedIn())
    store->QueueLocalGames(AccountSession::Account());
  UploadOutbox::SendSoon();
  Refresh();
}

void UploadStatusDisplay::Update(float) {
  if (platform::Clock::MonotonicSeconds() >= nextRefresh_) Refresh();
}

void UploadStatusDisplay::Refresh() {
  nextRefresh_ = platform::Clock::MonotonicSeconds() + kRefreshSeconds;
  HistoryStore* store = AccountSession::IsSignedIn() ? HistoryStore::Shared() : nullptr;
  const int kept = store ? store->CountIn(UploadState::LocalOnly) : 0;
  const int waiting = store ? store->CountWaitingFor(AccountSession::Account()) : 0;
  // Kept games win over waiting ones: with 2 kept and 3 waiting the row reads "Enviar 2 partidas".
  // With both at zero the old text stays, unseen because the row is switched off below.
  if (kept > 0) {
    caption_->SetText("Enviar " + Games(kept));
  } else if (waiting > 0) {
    caption_->SetText(Games(waiting) + " aguardando envio");
  }
  row_->SetActive(kept > 0 || waiting > 0);
}

}  // namespace Vessora::Tallykeep::V2
