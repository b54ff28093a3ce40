// A library preloaded into the headless game to kill it in the middle of a save. It arms
// itself when the game creates the save's new file (an exclusive create of a name ending in
// ".new"), then counts every write, flush, close, rename and unlink the game makes, and at
// the count given by SAVEFILE_CRASH_AT the process is killed (SIGKILL) before that call is
// made. Once the save has flushed the directory the count stops, so a later save is left
// alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

bool armed = false;
bool finished = false;
long calls = 0;

template <class F>
F real(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Counts a call of the save and kills the process at the chosen one.
void count_call() {
  if (!armed) return;
  const char *limit = std::getenv("SAVEFILE_CRASH_AT");
  if (limit && ++calls == std::atol(limit)) kill(getpid(), SIGKILL);
}

void arm_on_new_file(const char *path, int flags) {
  if (armed || finished || !path || !(flags & O_EXCL)) return;
  const std::size_t length = std::strlen(path);
  if (length > 4 && std::strcmp(path + length - 4, ".new") == 0) armed = true;
}

int open_with(const char *name, const char *path, int flags, va_list arguments) {
  mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
  arm_on_new_file(path, flags);
  return real<int (*)(const char *, int, ...)>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int result = open_with("open", path, flags, arguments);
  va_end(arguments);
  return result;
}

int open64(const char *path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int result = open_with("open64", path, flags, arguments);
  va_end(arguments);
  return result;
}

ssize_t write(int descriptor, const void *buffer, size_t count) {
  count_call();
  return real<ssize_t (*)(int, const void *, size_t)>("write")(descriptor, buffer, count);
}

int fsync(int descriptor) {
  count_call();
  const int result = real<int (*)(int)>("fsync")(descriptor);
  struct stat status;
  if (armed && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    armed = false;
    finished = true;
  }
  return result;
}

int close(int descriptor) {
  count_call();
  return real<int (*)(int)>("close")(descriptor);
}

int rename(const char *from, const char *to) {
  count_call();
  return real<int (*)(const char *, const char *)>("rename")(from, to);
}

int unlink(const char *path) {
  count_call();
  return real<int (*)(const char *)>("unlink")(path);
}

}  // extern "C"
