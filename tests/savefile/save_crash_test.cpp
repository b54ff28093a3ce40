// A save killed at any of its writes, flushes and renames leaves a savefile that loads as the
// old save or as the new one, never neither. The headless game saves in a child process into
// which a preloaded library brings the kill.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "headless_game.h"
#include "savefile/savefile.h"
#include "savefile_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string digest_in(const std::string &output) {
  const std::size_t at = output.find("digest ");
  return at == std::string::npos ? "" : output.substr(at + 7, 16);
}

// The digest of the game in a savefile as loaded, in a game of its own (which saves it again
// on closing).
std::string digest_of_savefile(const std::string &path) {
  headless_result result = run_headless_script("savefile " + path + "\ndigest\n");
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  return digest_in(result.output);
}

// Runs the headless game on a script with the kill set for one call of its save; the wait
// status.
int run_with_kill_at(long call, const std::string &script, const std::string &temporary) {
  const pid_t child = fork();
  if (child == 0) {
    const std::string lib = std::getenv("TESSARINE_LIB") ? std::getenv("TESSARINE_LIB") : TESSARINE_BUILD_LIB;
    const std::string asan = std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                             ":verify_asan_link_order=0:detect_leaks=0";
    setenv("LD_PRELOAD", SAVEFILE_CRASH_SHIM, 1);
    setenv("SAVEFILE_CRASH_AT", std::to_string(call).c_str(), 1);
    setenv("TESSARINE_LIB", lib.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execl(TESSARINE_HEADLESS_PROGRAM, TESSARINE_HEADLESS_PROGRAM, script.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(savefile_crash, a_save_killed_anywhere_leaves_the_old_save_or_the_new_one) {
  scratch_directory dir;
  const std::string game = dir.file("game"), old_save = dir.file("old"), temporary = dir.file("tmp");
  fs::create_directory(temporary);

  // The old save: a game played a little and closed.
  headless_result made = run_headless_script("seed 3\ncharacter 1 1\nsavefile " + game +
                                             "\noption auto_more on\nkeys R100\\r\nwalk-to down-stairs\nkeys >\n");
  ASSERT_TRUE(made.failures.empty()) << made.failures.front();
  write_file(old_save, read_file(game));
  write_file(game, read_file(old_save));
  const std::string old_digest = digest_of_savefile(game);

  // The new save: the game goes on, then saves.
  const std::string script = dir.file("crash.keys");
  write_file(script, "savefile " + game + "\noption auto_more on\nkeys R30\\r\nsave\nmark saved\n");
  write_file(game, read_file(old_save));
  const std::string new_save = dir.file("new");
  headless_result plain = run_headless_script(read_file(script), [&](const std::string &) {
    write_file(new_save, read_file(game));
  });
  ASSERT_TRUE(plain.failures.empty()) << plain.failures.front();
  write_file(game, read_file(new_save));
  const std::string new_digest = digest_of_savefile(game);
  ASSERT_EQ(new_digest.size(), 16u);
  ASSERT_NE(new_digest, old_digest);

  int kills = 0, old_seen = 0, new_seen = 0;
  for (long call = 1; call < 100; call++) {
    write_file(game, read_file(old_save));
    fs::remove(game + ".new");
    const int status = run_with_kill_at(call, script, temporary);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;  // the save ran to its end before the count was reached
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << call;
    kills++;
    const std::string digest = digest_of_savefile(game);
    EXPECT_TRUE(digest == old_digest || digest == new_digest) << "killed at call " << call << ": " << digest;
    old_seen += digest == old_digest;
    new_seen += digest == new_digest;
    fs::remove_all(temporary);
    fs::create_directory(temporary);
  }
  // Writes, the flush, the close and the rename of the new file, then the directory's flush.
  EXPECT_GE(kills, 5);
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

}  // namespace
