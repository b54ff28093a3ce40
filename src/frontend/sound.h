// Sampled sound: "sound.cfg" in the sound directory names up to eight sample files for each
// sound event (the message types 1-29); an event plays one of them, chosen at random,
// without waiting for it to end. A name whose file is missing leaves its slot empty, and the
// first empty slot ends the choice.
#pragma once

constexpr int SOUND_EVENT_COUNT = 30;  // 0 plain, 1-29 the sound events
constexpr int SOUND_SLOTS = 8;

// The sample file names of every event (heap copies; null for an empty slot).
extern char *sound_sample_names[SOUND_EVENT_COUNT][SOUND_SLOTS];
// Whether "sound.cfg" has been read (it is read once, when sound is first switched on).
extern bool sound_config_loaded;

// Plays a sample file. The default starts it through Qt Multimedia, stopping the one before;
// tests put a recorder here.
typedef void (*sound_player_function)(const char *path);
extern sound_player_function sound_player_hook;

// Reads "sound.cfg" from the sound directory.
void load_sound_config();
// Plays a sample of the event: nothing when sound is off, the event is outside 0-29 or it has
// no sample. 0 when a sample was started, 1 otherwise.
int play_sound_sample(int event);
// Forgets every sample name and stops playing.
void free_sound_samples();
