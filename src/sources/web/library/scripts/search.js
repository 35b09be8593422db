// Search tail: the first 40 hits for the argument q.
walk((await api("search", { query: q })).contents);
return JSON.stringify(out.slice(0, 40));
