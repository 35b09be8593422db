// The playlists of the YouTube Music side guide as library rows.
(() => {
  const runs = (x) => (x && Array.isArray(x.runs))
    ? x.runs.map((r) => (r && typeof r.text === "string") ? r.text : "").join("") : "";
  const rows = [];
  const seen = new Set();
  document.querySelectorAll("ytmusic-guide-entry-renderer").forEach((el) => {
    const d = el.data || {};
    const ep = d.navigationEndpoint || {};
    let id = "";
    const browseId = ep.browseEndpoint && ep.browseEndpoint.browseId;
    if (typeof browseId === "string" && browseId.startsWith("VL")) {
      id = browseId.slice(2);
    } else {
      const link = el.querySelector('a[href*="list="]');
      if (link) id = link.href.split("list=")[1].split("&")[0];
    }
    if (!id || seen.has(id)) return;
    seen.add(id);
    let thumb = "";
    try {
      const list = d.thumbnail.thumbnails;
      thumb = list[list.length - 1].url || "";
    } catch (e) { thumb = ""; }
    const titleEl = el.querySelector(".title");
    rows.push({
      i: rows.length,
      title: runs(d.formattedTitle) || (titleEl ? titleEl.textContent || "" : ""),
      sub: runs(d.formattedSubtitle),
      thumb: thumb,
      cur: false,
      id: id
    });
  });
  return JSON.stringify(rows);
})()
