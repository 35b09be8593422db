// Plays the i-th queue row by clicking it; called as (this)(i).
function (i) {
  const item = document.querySelectorAll("ytmusic-player-queue-item")[i];
  if (!item) return "none";
  const target = item.querySelector("ytmusic-play-button-renderer")
    || item.querySelector(".song-info") || item;
  target.click();
  return "ok";
}
