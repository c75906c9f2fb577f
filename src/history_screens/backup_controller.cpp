/*
 * Takes the kept games out of the shared history store as CSV or JSON, and brings a JSON backup
 * back into it. Each direction first asks the device whether it hands files over: if so, bytes go
 * to a download or come from a picker, otherwise they go through a path typed in the panel. Both
 * export methods differ only in the text they build and meet in Export; both import routes meet in
 * Import. The store is looked up afresh on each call and may be missing. The panel's fade opens
 * and closes input in two separate steps.
 */
#include "history_screens/backup_controller.h"

#include <filesystem>

#include "history/backup.h"
#include "platform/data/files.h"
#include "platform/scene/engine.h"
#include "platform/time/clock.h"
#include "platform/ui/ui_tweens.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kFade = 0.1f;

// Cuts spaces and tabs from both ends and keeps those inside, so " /tmp " has first 1 and last 4
// and gives the 4 characters "/tmp". Text of blanks alone becomes empty, which lets the callers
// treat it as nothing typed.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void BackupController::Open() {
  // Blocking starts before the fade and accepting input waits for its end, so a half-visible panel
  // takes no input itself. The callback captures a raw this, which is why Weak() goes along with
  // it.
  parts_.panel->SetBlocksInput(true);
  FadeTo(*parts_.panel, 1, kFade).OnComplete(Weak(), [this] { parts_.panel->SetAcceptsInput(true); });
}

void BackupController::Close() {
  // The reverse order of Open: the panel stops accepting at once, but goes on blocking until it
  // has faded out.
  parts_.panel->SetAcceptsInput(false);
  FadeTo(*parts_.panel, 0, kFade).OnComplete(Weak(), [this] { parts_.panel->SetBlocksInput(false); });
}

void BackupController::ExportCsvFile() {
  if (HistoryStore* store = HistoryStore::Shared())
    Export("tallykeep-partidas-", ".csv", "text/csv", ExportCsv(store->All()));
}

void BackupController::ExportBackupFile() {
  if (HistoryStore* store = HistoryStore::Shared())
    Export("tallykeep-backup-", ".json", "application/json", ExportBackup(store->All(), Clock::NowUtc().UnixSeconds()));
}

void BackupController::Export(const std::string& prefix, const std::string& extension, const std::string& mimeType,
                              const std::string& bytes) {
  // Year first and seconds last, so files with the same prefix sort by time when listed by name.
  const std::string name = prefix + Clock::NowLocal().Format("yyyyMMdd-HHmmss") + extension;
  Device& device = GetEngine().GetDevice();
  if (device.HandsFilesOver()) {
    if (device.OfferDownload({name, mimeType, bytes})) parts_.notice->ShowNotice("Pronto", "Partidas baixadas em " + name + ".");
    else parts_.notice->ShowNotice("Atenção", "Não foi possível baixar o arquivo.");
    return;
  }
  const std::string folder = Trimmed(parts_.folder->Text());
  std::error_code error;
  // The error_code form makes a path that cannot be examined count as no directory instead of
  // throwing. The folder is not created here.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    parts_.notice->ShowNotice("Atenção", folder.empty() ? "Escreva o caminho da pasta." : "A pasta não existe: " + folder);
    return;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / name;
  if (!WriteFileAtomically(file, bytes)) {
    parts_.notice->ShowNotice("Atenção", "Não foi possível gravar em " + folder + ".");
    return;
  }
  parts_.notice->ShowNotice("Pronto", "Partidas exportadas para " + file.string());
}

void BackupController::ImportFile() {
  Device& device = GetEngine().GetDevice();
  if (device.HandsFilesOver()) {
    // The picker may answer after this panel is gone, so the callback holds a weak handle instead
    // of this. The cast is sound because the handle came from this same controller.
    device.PickFile("application/json,.json", [self = Weak()](UserFile file) {
      auto* controller = static_cast<BackupController*>(self.lock().get());
      if (!controller) return;
      // Exactly 64 MiB still passes; one byte more is refused before any parsing. The typed route
      // hands the same limit to ReadFile.
      if (file.bytes.size() > kMaxBackupBytes) controller->parts_.notice->ShowNotice("Atenção", "O arquivo " + file.name + " é grande demais para ser um backup.");
      else controller->Import(file.bytes);
    });
    return;
  }
  const std::string path = Trimmed(parts_.file->Text());
  if (!HistoryStore::Shared() || path.empty()) {
    parts_.notice->ShowNotice("Atenção", "Escreva o caminho do arquivo de backup.");
    return;
  }
  std::optional<std::string> text = ReadFile(path, kMaxBackupBytes);
  if (!text) {
    parts_.notice->ShowNotice("Atenção", "Não foi possível ler o arquivo " + path + ".");
    return;
  }
  Import(*text);
}

void BackupController::Import(const std::string& text) {
  HistoryStore* store = HistoryStore::Shared();
  if (!store) return;
  ImportOutcome outcome = ImportBackup(*store, text);
  parts_.notice->ShowNotice(outcome.ok ? "Pronto" : "Atenção", outcome.message);
  // A valid backup that adds no game still shows its message, but nobody is told to reload.
  if (outcome.ok && outcome.added > 0 && onImported_) onImported_();
}

}  // namespace Vessora::Tallykeep::V2
