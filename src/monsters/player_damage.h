// The one routine through which every hurt reaches the player's hit points: invulnerability,
// death (the death flag, the cause and the notes), and the low hit point warning.
#pragma once

// Lowers the hit points by damage; killer is the cause of death recorded when they fall below
// 0 (at most 79 bytes are kept). Nothing happens to a player who is already dead.
void damage_player(int damage, const char *killer);

// Damage at or above this gets through invulnerability.
constexpr int INVULNERABILITY_PIERCING_DAMAGE = 9000;
