#pragma once
// The backup panel of "Minhas partidas": the kept games exported as CSV or as a JSON backup
// into a folder whose path the user types, and a backup file imported from a typed path; where
// files go as downloads and come from a file picker (a browser), exports are downloads and the
// import asks for the file.
//
// Exports are named "tallykeep-partidas-<date>.csv" and "tallykeep-backup-<date>.json" (local
// time, so two exports never overwrite each other in the same second); the folder must exist.
// Every outcome is told in the panel's notice.
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text_field.h"

namespace Vessora::Tallykeep::V2 {

class BasicModal;

struct BackupParts {
  platform::PanelGroup* panel = nullptr;
  platform::TextField* folder = nullptr;  // unused where files go as downloads
  platform::TextField* file = nullptr;
  BasicModal* notice = nullptr;
};

class BackupController : public platform::Component {
 public:
  static constexpr std::size_t kMaxBackupBytes = 64 * 1024 * 1024;

  explicit BackupController(BackupParts parts) : parts_(parts) {}

  void Open();
  void Close();
  void ExportCsvFile();
  void ExportBackupFile();
  void ImportFile();
  // After an import added games.
  void OnImported(std::function<void()> action) { onImported_ = std::move(action); }
  const char* TypeName() const override { return "BackupController"; }

 private:
  void Export(const std::string& prefix, const std::string& extension, const std::string& mimeType, const std::string& bytes);
  void Import(const std::string& text);

  BackupParts parts_;
  std::function<void()> onImported_;
};

}  // namespace Vessora::Tallykeep::V2
