// Spotify page functions: route inside the loaded page, collect its track rows, play one.
const ROW = '[data-testid="tracklist-row"]';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const go = async (target) => {
  if (location.pathname !== target) {
    history.pushState({}, "", target);
    dispatchEvent(new PopStateEvent("popstate", { state: {} }));
  }
  for (let check = 0; check < 40; ++check) {
    if (document.querySelector(ROW)) break;
    await sleep(200);
  }
  await sleep(400);
};

const rowInfo = (row, i) => {
  const link = row.querySelector('a[href*="/track/"]');
  const match = link ? /track\/([A-Za-z0-9]+)/.exec(link.getAttribute("href") || "") : null;
  const artists = [];
  row.querySelectorAll('a[href*="/artist/"]').forEach((a) => {
    const name = (a.textContent || "").trim();
    if (name && !artists.includes(name)) artists.push(name);
  });
  const img = row.querySelector("img");
  const src = img ? img.getAttribute("src") || "" : "";
  return {
    i: i,
    title: link ? (link.textContent || "").trim() : "",
    sub: artists.join(", "),
    thumb: src.startsWith("https") ? src : "",
    cur: false,
    id: match ? "track_" + match[1] : ""
  };
};

const collect = async () => {
  const rows = [];
  const seen = new Set();
  const take = () => {
    document.querySelectorAll(ROW).forEach((row) => {
      const info = rowInfo(row, rows.length);
      if (info.id && info.title && !seen.has(info.id)) {
        seen.add(info.id);
        rows.push(info);
      }
    });
  };
  take();
  let box = null;
  for (let el = document.querySelector(ROW); el && el !== document.body; el = el.parentElement) {
    const overflow = getComputedStyle(el).overflowY;
    if ((overflow === "auto" || overflow === "scroll") && el.scrollHeight > el.clientHeight + 10) {
      box = el;
      break;
    }
  }
  for (let step = 0; step < 25 && box && rows.length < 600; ++step) {
    const before = rows.length;
    box.scrollTop += box.clientHeight * 0.9;
    await sleep(250);
    take();
    if (rows.length === before && box.scrollTop + box.clientHeight >= box.scrollHeight - 5) break;
  }
  if (box) box.scrollTop = 0;
  return rows;
};

const playRow = (trackKey) => {
  if (!trackKey) {
    const button = document.querySelector(
      '[data-testid="action-bar-row"] [data-testid="play-button"], [data-testid="play-button"]');
    if (!button) return "none";
    button.click();
    return "ok";
  }
  const wanted = "/track/" + trackKey.replace(/^track_/, "");
  const link = Array.from(document.querySelectorAll(ROW + ' a[href*="/track/"]'))
    .find((a) => (a.getAttribute("href") || "").includes(wanted));
  const row = link ? link.closest(ROW) : null;
  if (!row) return "none";
  const button = Array.from(row.querySelectorAll("button"))
    .find((b) => /play|слушать|воспроизв/i.test(b.getAttribute("aria-label") || ""));
  if (button) {
    button.click();
  } else {
    row.dispatchEvent(new MouseEvent("dblclick", { bubbles: true }));
  }
  return "ok";
};
