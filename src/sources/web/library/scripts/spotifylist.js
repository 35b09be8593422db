// List tail: the track rows of the page at the argument path.
await go(path);
return JSON.stringify(await collect());
