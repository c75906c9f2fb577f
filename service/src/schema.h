// The database schema, created and upgraded by the service itself, in numbered steps written
// for each engine; each step runs in its own transaction.
#pragma once

#include "database.h"

namespace tk::service {

// Applies the steps that the database lacks. A database written by a newer service (a version
// above the steps known here) is refused rather than changed.
void MigrateSchema(Database& db);

}  // namespace tk::service
