// The playlists of the Spotify library sidebar as library rows.
(() => {
  const rows = [];
  const seen = new Set();
  const links = document.querySelectorAll(
    'a[href*="/playlist/"], a[href*="/album/"], a[href*="/collection/tracks"]');
  links.forEach((link) => {
    const h = link.getAttribute("href") || "";
    const match = /\/(playlist|album)\/([A-Za-z0-9]+)/.exec(h);
    const id = match ? match[1] + "_" + match[2]
      : (h.includes("/collection/tracks") ? "collection_tracks" : "");
    if (!id || seen.has(id)) return;
    const row = link.closest('[role="row"], li, [data-testid="rootlist-item"]') || link;
    if (!row.closest('nav, aside, [data-testid="rootlist"], #Desktop_LeftSidebar_Id')) return;
    seen.add(id);
    const title = (link.getAttribute("aria-label") || link.textContent || "").trim();
    let sub = "";
    for (const el of row.querySelectorAll("span, p")) {
      const text = (el.textContent || "").trim();
      if (text && text !== title) { sub = text; break; }
    }
    const img = row.querySelector("img");
    const src = img ? img.getAttribute("src") || "" : "";
    rows.push({
      i: rows.length,
      title: title,
      sub: sub,
      thumb: src.startsWith("https") ? src : "",
      cur: false,
      id: id
    });
  });
  return JSON.stringify(rows);
})()
