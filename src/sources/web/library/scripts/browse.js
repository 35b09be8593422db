// Browse tail: a playlist's rows for the argument id, with up to six continuation pages.
walk(await api("browse", { browseId: id.startsWith("VL") ? id : "VL" + id }));
for (let page = 0; page < 6 && continuation; ++page) {
  const token = continuation;
  continuation = null;
  walk(await api("browse", { continuation: token }));
}
return JSON.stringify(out);
