/* The floor under the client's boot: a plain C program that starts Lua 5.4 with its standard
 * libraries, compiles the given script files and does the local database's boot work on
 * DATA/gamedata.db (the table, the version look-up, the version written), then exits. bench_boot
 * times the boot of qvclient on the demo content against it, the two in turns.
 *
 * usage: boot_baseline DATA SCRIPT... */
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

static int Fail(const char* what, const char* why) {
  fprintf(stderr, "boot_baseline: %s: %s\n", what, why);
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage", "boot_baseline DATA SCRIPT...");
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (int i = 2; i < argc; ++i) {
    if (luaL_loadfile(L, argv[i]) != LUA_OK) return Fail(argv[i], lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  char file[4096];
  snprintf(file, sizeof file, "%s/gamedata.db", argv[1]);
  sqlite3* db = NULL;
  if (sqlite3_open(file, &db) != SQLITE_OK) return Fail(file, sqlite3_errmsg(db));
  const char* work =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS common(userId int, key char(32), value text);"
      "SELECT value FROM common WHERE userId = 0 AND key = 'GameBootVersion';"
      "INSERT INTO common VALUES (0, 'GameBootVersion', '1.0.0');";
  char* error = NULL;
  if (sqlite3_exec(db, work, NULL, NULL, &error) != SQLITE_OK) return Fail(file, error);
  sqlite3_close(db);
  lua_close(L);
  return 0;
}
