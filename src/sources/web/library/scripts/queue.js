// The YouTube Music play queue as library rows (first 300).
(() => {
  const runs = (x) => (x && Array.isArray(x.runs))
    ? x.runs.map((r) => (r && typeof r.text === "string") ? r.text : "").join("") : "";
  const rows = [];
  document.querySelectorAll("ytmusic-player-queue-item").forEach((el, i) => {
    const d = el.data || {};
    const txt = (selector) => {
      const found = el.querySelector(selector);
      return found ? (found.textContent || "").trim() : "";
    };
    let thumb = "";
    const img = el.querySelector("img");
    const src = img ? img.getAttribute("src") || "" : "";
    if (src.startsWith("https")) {
      thumb = src;
    } else {
      try {
        const list = d.thumbnail.thumbnails;
        thumb = list[list.length - 1].url || "";
      } catch (e) { thumb = ""; }
    }
    rows.push({
      i: i,
      title: txt(".song-title") || runs(d.title),
      sub: txt(".byline") || runs(d.shortBylineText),
      thumb: thumb,
      cur: el.hasAttribute("selected") || el.selected === true,
      id: d.videoId || ""
    });
  });
  return JSON.stringify(rows.slice(0, 300));
})()
