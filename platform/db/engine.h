#pragma once

namespace db
{

// The database engines the layer drives.
enum class Engine { SQLite, PostgreSQL };

} // namespace db
