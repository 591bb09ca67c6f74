// The unit the precompiled header sets are compiled with; it has no code of its own.
