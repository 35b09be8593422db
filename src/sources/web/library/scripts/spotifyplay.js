// Play tail: the row of the argument track (or the whole list) on the page at path, if given.
if (path) await go(path);
return playRow(track);
