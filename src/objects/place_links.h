// Points the hooks through which level generation places objects and gold at the placement
// routines.
#pragma once

void link_object_placement();
