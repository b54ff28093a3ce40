// "sound.cfg" and asynchronous playing of its samples.
#include "frontend/sound.h"

#include <QFile>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>
#include <sys/stat.h>

#include <cstring>

#include "frontend/private_profile.h"
#include "frontend/settings.h"
#include "interface/message_log.h"
#include "support/files.h"
#include "support/memory.h"
#include "support/random.h"

// Maps message events to sample files and plays them one at a time. load_sound_config fills
// sound_sample_names from the configuration in sound_dir; play_sound_sample picks one of an
// event's names at random and hands its full path to sound_player_hook, by default play_with_qt.
// free_sound_samples releases both the names and the cached Qt effects.
static_assert(SOUND_EVENT_COUNT == MESSAGE_TYPE_COUNT, "one sound event per message type");

// Heap copies of bare file names; null marks an empty slot.
char *sound_sample_names[SOUND_EVENT_COUNT][SOUND_SLOTS];
bool sound_config_loaded = false;

namespace {

// One effect per sample file, made when it is first played; the last one started, which a
// new sample stops (one sound at a time).
QHash<QString, QSoundEffect *> *effects = nullptr;
// Points into the effects table and does not own its object.
QSoundEffect *playing = nullptr;

// Effects are cached by decoded path, so a repeated sample reuses its object.
void play_with_qt(const char *path) {
  if (!effects) effects = new QHash<QString, QSoundEffect *>;
  QString name = QFile::decodeName(path);
  QSoundEffect *effect = effects->value(name, nullptr);
  if (!effect) {
    effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(name));
    effects->insert(name, effect);
  }
  // Only a different effect is stopped; replaying the same one goes straight to play().
  if (playing && playing != effect) playing->stop();
  playing = effect;
  effect->play();
}

bool is_regular_file(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// May be replaced, or set to null to play nothing.
sound_player_function sound_player_hook = play_with_qt;

void free_sound_samples() {
  for (auto &event : sound_sample_names)
    for (char *&name : event) name = static_cast<char *>(free_memory(name));
  sound_config_loaded = false;
  if (effects) {
    for (QSoundEffect *effect : *effects) {
      effect->stop();
      delete effect;
    }
    delete effects;
    effects = nullptr;
  }
  // The effect it pointed to is gone, and play_with_qt would otherwise call stop() on a deleted
  // object.
  playing = nullptr;
}

void load_sound_config() {
  for (auto &event : sound_sample_names)
    for (char *&name : event) name = static_cast<char *>(free_memory(name));
  // Set before the file is opened, so a failed path join also counts as loaded.
  sound_config_loaded = true;
  char path[1024];
  if (join_path(path, sizeof path, sound_dir, "sound.cfg") != 0) return;
  private_profile *profile = open_private_profile(path);
  // Event 0 is not looked up, so its slots stay empty and playing it returns 1.
  for (int event = 1; event < SOUND_EVENT_COUNT; event++) {
    char value[1024];
    profile_get_string(profile, "Sound", message_type_names[event], "", value, sizeof value);
    // Names by their place in the list; a missing file leaves its slot empty.
    char *position = value;
    for (int slot = 0; slot < SOUND_SLOTS; slot++) {
      while (*position == ' ' || *position == '\t') position++;
      // Ends the list early; names beyond SOUND_SLOTS are ignored.
      if (!*position) break;
      char *end = position;
      while (*end && *end != ' ' && *end != '\t') end++;
      // The name is cut out in place: its separator becomes a terminator for the checks and is
      // then restored, so that scanning can go on from there. With "a.wav b.wav", the first pass
      // sees "a.wav" and the second starts at the space.
      char saved = *end;
      *end = '\0';
      char sample[1024];
      if (join_path(sample, sizeof sample, sound_dir, position) == 0 && is_regular_file(sample))
        sound_sample_names[event][slot] = duplicate_string(position);
      *end = saved;
      position = end;
    }
  }
  close_private_profile(profile, false);
}

// Returns 0 once a sample has been chosen and its path built, and 1 if sound is off, the event is
// out of range, or it has no usable name.
int play_sound_sample(int event) {
  if (!sound_enabled || event < 0 || event >= SOUND_EVENT_COUNT) return 1;
  int count = 0;
  while (count < SOUND_SLOTS && sound_sample_names[event][count]) count++;
  if (count == 0) return 1;
  // The count is at least 1 here, so there is always a name to draw.
  const char *name = sound_sample_names[event][random_below_by_clock(count)];
  char path[1024];
  if (join_path(path, sizeof path, sound_dir, name) != 0) return 1;
  if (sound_player_hook) sound_player_hook(path);
  return 0;
}
