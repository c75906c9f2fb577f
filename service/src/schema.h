// The database schema, created and upgraded by the service itself. PRAGMA user_version holds
// the number of migration steps applied; each step runs in its own transaction.
#pragma once

#include "database.h"

namespace tk::service {

// Applies the steps that the file lacks. A file written by a newer service (a version above
// the steps known here) is refused rather than changed.
void MigrateSchema(Database& db);

}  // namespace tk::service
