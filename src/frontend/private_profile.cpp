// Private-profile files over SimpleIni (case-blind sections and keys, raw byte values).
#include "frontend/private_profile.h"

// The library's templates are instantiated here (Debian's header keeps them behind this switch).
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/memory.h"

// Reads settings files into memory, answers and changes single values there, and writes the result
// back when the profile is closed. A profile from open_private_profile belongs to the caller until
// close_private_profile, which frees it whether or not the write succeeds. The setters mark it
// changed only on a real difference, and an unchanged profile is never written. Both getters go
// through raw_value, and the one-call forms open, act and close around the same functions.
struct private_profile {
  CSimpleIniA ini{false, false, false};  // case-blind names
  std::string path;
  bool changed = false;
};

private_profile *open_private_profile(const char *path) {
  private_profile *profile = new private_profile;
  // A null path becomes an empty one; such a profile is neither loaded nor written.
  profile->path = path ? path : "";
  profile->ini.SetUnicode(false);
  profile->ini.SetMultiKey(false);
  profile->ini.SetMultiLine(false);
  profile->ini.SetQuotes(false);
  profile->ini.SetSpaces(false);
  // The result is ignored on purpose: after a failed load the profile is simply empty.
  if (!profile->path.empty()) profile->ini.LoadFile(profile->path.c_str());
  return profile;
}

// Writes the text beside the file under a private name, then renames it over the file.
static bool write_whole_file(const std::string &path, const std::string &text) {
  // The temporary file sits in the same directory because rename cannot cross file systems.
  std::string temp = path + ".XXXXXX";
  // mkstemp writes the chosen name into the string, so temp then holds the real path.
  int descriptor = mkstemp(temp.data());
  if (descriptor < 0) return false;
  size_t done = 0;
  bool good = true;
  while (done < text.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done.
    ssize_t n = write(descriptor, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      good = false;
      break;
    }
    done += (size_t)n;
  }
  // Some write errors are reported only on close, so this must come before the rename.
  if (close(descriptor) != 0) good = false;
  if (good) {
    // A settings file is readable by others like any other file the user makes.
    mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is put back at once.
    umask(mask);
    // mkstemp gives the owner alone access; with a mask of 022 the mode becomes 0644.
    chmod(temp.c_str(), 0666 & ~mask);
    good = std::rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!good) unlink(temp.c_str());
  return good;
}

bool close_private_profile(private_profile *profile, bool write_back) {
  if (!profile) return false;
  bool good = true;
  if (write_back && profile->changed && !profile->path.empty()) {
    std::string text;
    // The false leaves out a UTF-8 signature. The file is touched only once the text is complete.
    good = profile->ini.Save(text, false) >= 0 && write_whole_file(profile->path, text);
  }
  delete profile;
  return good;
}

// The stored value of a key with blanks and one pair of quotes taken off; null when absent.
static bool raw_value(const private_profile *profile, const char *section, const char *key,
                      std::string *out) {
  if (!profile || !section || !key) return false;
  const char *value = profile->ini.GetValue(section, key, nullptr);
  if (!value) return false;
  const char *start = value;
  const char *end = value + std::strlen(value);
  while (start < end && (*start == ' ' || *start == '\t')) start++;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) end--;
  // The length test keeps a lone quote from serving as both ends. Blanks inside the quotes
  // survive, as they were trimmed before.
  if (end - start >= 2 && (*start == '"' || *start == '\'') && end[-1] == *start) {
    start++;
    end--;
  }
  out->assign(start, end);
  return true;
}

int profile_get_int(const private_profile *profile, const char *section, const char *key,
                    int default_value) {
  std::string value;
  if (!raw_value(profile, section, key, &value) || value.empty()) return default_value;
  const char *p = value.c_str();
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long number = 0;
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p++ - '0');
    // Holding the number at the limit after each digit keeps the next step from overflowing:
    // "9999999999" gives 2147483647, and with a minus sign -2147483647.
    if (number > 0x7fffffffLL) number = 0x7fffffffLL;
  }
  return (int)(negative ? -number : number);
}

std::size_t profile_get_string(const private_profile *profile, const char *section,
                               const char *key, const char *default_value, char *buffer,
                               std::size_t size) {
  if (!buffer || size == 0) return 0;
  std::string value;
  // The default stands in only for an absent key; a key with an empty value gives empty text,
  // unlike in profile_get_int.
  if (!raw_value(profile, section, key, &value)) value = default_value ? default_value : "";
  copy_text_bounded(buffer, value.c_str(), size);
  // Counted after the copy, so a value that was cut reports its shortened length.
  return std::strlen(buffer);
}

void profile_set_string(private_profile *profile, const char *section, const char *key,
                        const char *value) {
  if (!profile || !section) return;
  if (!key) {
    // Delete is false when nothing was there, and then no write is caused.
    if (profile->ini.Delete(section, nullptr)) profile->changed = true;
    return;
  }
  if (!value) {
    if (profile->ini.Delete(section, key)) profile->changed = true;
    return;
  }
  const char *old = profile->ini.GetValue(section, key, nullptr);
  // Setting the value already stored leaves the file alone.
  if (old && std::strcmp(old, value) == 0) return;
  profile->ini.SetValue(section, key, value);
  profile->changed = true;
}

void profile_set_int(private_profile *profile, const char *section, const char *key, int value) {
  // The longest int, -2147483648, takes 11 characters and the final null.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  profile_set_string(profile, section, key, text);
}

int get_private_profile_int(const char *section, const char *key, int default_value,
                            const char *path) {
  // The whole file is read for one key; for several keys, opening a profile once saves the
  // repeated reads.
  private_profile *profile = open_private_profile(path);
  int value = profile_get_int(profile, section, key, default_value);
  close_private_profile(profile, false);
  return value;
}

std::size_t get_private_profile_string(const char *section, const char *key,
                                       const char *default_value, char *buffer,
                                       std::size_t size, const char *path) {
  private_profile *profile = open_private_profile(path);
  std::size_t length = profile_get_string(profile, section, key, default_value, buffer, size);
  close_private_profile(profile, false);
  return length;
}

bool write_private_profile_string(const char *section, const char *key, const char *value,
                                  const char *path) {
  private_profile *profile = open_private_profile(path);
  profile_set_string(profile, section, key, value);
  // True also when the value was already there and nothing was written.
  return close_private_profile(profile, true);
}
