// Points the hooks through which level generation and the commands place traps, doors,
// objects and gold, and reveal found traps, at the placement routines.
#pragma once

void link_object_placement();
