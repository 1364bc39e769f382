#pragma once

// Adds the persistent object that holds the two player caches; a later copy destroys itself.
void AddCacheObjects();
