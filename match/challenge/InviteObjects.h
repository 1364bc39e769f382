#pragma once

// Adds the persistent challenge manager with its challenge panel (hidden at scale 0) when it
// is missing; a later copy destroys itself.
void AddInviteObjects();
