// Playlist search tail, after the YouTube Music helpers: the first three
// distinct playlists that the service's search names for its global chart.
const chartReply = await api("search", { query: "Top 100 Songs Global" });
const chartLists = [];
const visitReply = (o) => {
  if (!o || typeof o !== "object") return;
  const endpoint = o.browseEndpoint;
  const id = endpoint && typeof endpoint.browseId === "string" ? endpoint.browseId : "";
  if (/^VL(PL|RDCLAK|OLAK)/.test(id) && !chartLists.includes(id.slice(2))) chartLists.push(id.slice(2));
  for (const key in o) visitReply(o[key]);
};
visitReply(chartReply);
return JSON.stringify(chartLists.slice(0, 3));
