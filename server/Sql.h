#pragma once
// Portable SQL for the route families' own tables, so a family adds its
// tables and queries in its own file instead of a method per query on both
// engines.
//
// Queries use $1..$N for their parameters (bound, never spliced into the
// text) and run unchanged on both engines, with two translations for SQLite:
// $N becomes ?N, and "FOR UPDATE" is dropped (an SQLite write transaction
// holds the whole file, so the rows are as locked as PostgreSQL's).
//
// Tables are declared once per family, made when missing when the store
// opens, in the same transaction as the rest of the schema:
//
//   const StoreTables kOrderTables{"orders", {
//       "CREATE TABLE IF NOT EXISTS orders(id {id}, player_id BIGINT NOT NULL REFERENCES players(id), ...)",
//       "CREATE INDEX IF NOT EXISTS orders_player ON orders(player_id)"}};
//
// "{id}" is the engine's auto-numbered primary key. Write the rest in the
// common subset: BIGINT, INTEGER, TEXT, DOUBLE PRECISION, CHECK, UNIQUE,
// REFERENCES, ON CONFLICT ... DO, RETURNING. A column added to a table that
// older stores already have goes in `addedColumns`, with a default.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvelith::server {

// NULL, an integer, a real or a text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

struct SqlRow {
    std::vector<SqlValue> values;

    bool IsNull(size_t i) const { return std::holds_alternative<std::monostate>(values.at(i)); }
    // Integers and reals convert; a text is parsed; NULL reads as 0 or "".
    int64_t Int(size_t i) const;
    double Real(size_t i) const;
    std::string Text(size_t i) const;
};
using SqlRows = std::vector<SqlRow>;

struct StoreColumn {
    std::string table, column, declaration;  // "step", "INTEGER NOT NULL DEFAULT 0"
};

// A family's tables; declared as a namespace-scope constant of its file,
// which registers it for every store opened after.
struct StoreTables {
    StoreTables(std::string name, std::vector<std::string> statements, std::vector<StoreColumn> addedColumns = {});
    std::string name;
    std::vector<std::string> statements;
    std::vector<StoreColumn> addedColumns;
};

// Every family's tables, in the order they registered.
const std::vector<const StoreTables*>& RegisteredStoreTables();

// The statement as SQLite takes it.
std::string SqliteDialect(std::string_view sql);
// A table statement for the engine: "{id}" made concrete.
std::string TableStatement(std::string_view sql, bool postgres);

}  // namespace morvelith::server
