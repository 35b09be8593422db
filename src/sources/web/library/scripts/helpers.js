// YouTube Music's in-page interface, authorised the way the page itself does it.
const cfg = window.ytcfg;
const context = cfg && typeof cfg.get === "function" ? cfg.get("INNERTUBE_CONTEXT") : null;
if (!context || (typeof context === "object" && Object.keys(context).length === 0))
  throw new Error("no context");
const apiKey = cfg.get("INNERTUBE_API_KEY");
const sessionIndex = cfg.get("SESSION_INDEX");

const runs = (x) => (x && Array.isArray(x.runs))
  ? x.runs.map((r) => (r && typeof r.text === "string") ? r.text : "").join("") : "";

const headers = {
  "Content-Type": "application/json",
  "X-Origin": location.origin,
  "X-Goog-AuthUser": (sessionIndex === undefined || sessionIndex === null || String(sessionIndex) === "")
    ? "0" : String(sessionIndex)
};
const session = /(?:^|;\s*)(SAPISID|__Secure-3PAPISID)=([^;]*)/.exec(document.cookie);
if (session) {
  const ts = Math.floor(Date.now() / 1000);
  const bytes = new TextEncoder().encode(ts + " " + session[2] + " " + location.origin);
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-1", bytes));
  const hex = Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
  headers["Authorization"] = "SAPISIDHASH " + ts + "_" + hex;
}

const api = async (path, body) => {
  const address = "/youtubei/v1/" + path + "?prettyPrint=false"
    + (apiKey ? "&key=" + encodeURIComponent(apiKey) : "");
  const reply = await fetch(address, {
    method: "POST",
    credentials: "include",
    headers: headers,
    body: JSON.stringify(Object.assign({ context: context }, body))
  });
  return reply.json();
};

const out = [];
const seenVideos = new Set();
let continuation = null;

const take = (item) => {
  const col = (n) => {
    const column = item.flexColumns && item.flexColumns[n];
    const renderer = column && column.musicResponsiveListItemFlexColumnRenderer;
    return renderer ? runs(renderer.text) : "";
  };
  let videoId = item.playlistItemData && item.playlistItemData.videoId;
  if (!videoId) {
    try {
      videoId = item.overlay.musicItemThumbnailOverlayRenderer.content.musicPlayButtonRenderer
        .playNavigationEndpoint.watchEndpoint.videoId;
    } catch (e) { videoId = undefined; }
  }
  if (!videoId || seenVideos.has(videoId)) return;
  seenVideos.add(videoId);
  let thumb = "";
  try {
    const list = item.thumbnail.musicThumbnailRenderer.thumbnail.thumbnails;
    thumb = list[list.length - 1].url || "";
  } catch (e) { thumb = ""; }
  let duration = "";
  try {
    duration = runs(item.fixedColumns[0].musicResponsiveListItemFixedColumnRenderer.text);
  } catch (e) { duration = ""; }
  let sub = col(1);
  if (duration && !sub.includes(duration)) sub += " · " + duration;
  out.push({ i: out.length, title: col(0), sub: sub, thumb: thumb, cur: false, id: videoId });
};

const walk = (o) => {
  if (!o || typeof o !== "object" || out.length >= 600) return;
  if (o.musicResponsiveListItemRenderer) {
    take(o.musicResponsiveListItemRenderer);
    return;
  }
  if (o.continuationCommand && o.continuationCommand.token)
    continuation = o.continuationCommand.token;
  if (o.nextContinuationData && o.nextContinuationData.continuation)
    continuation = o.nextContinuationData.continuation;
  for (const key in o) walk(o[key]);
};
