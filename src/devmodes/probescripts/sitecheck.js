// Site check body: the browser's DRM support, what the hook recorded, sign-in
// controls and an unsupported-browser notice. Answers the JSON text of one object.
const found = {};
const systems = [["fairplay", "com.apple.fps"], ["fairplay1", "com.apple.fps.1_0"],
                 ["widevine", "com.widevine.alpha"]];
for (const [field, system] of systems) {
  try {
    await navigator.requestMediaKeySystemAccess(system, [{
      initDataTypes: ["sinf", "cenc", "skd"],
      audioCapabilities: [{ contentType: 'audio/mp4; codecs="mp4a.40.2"' }]
    }]);
    found[field] = true;
  } catch (e) {
    found[field] = e && e.name ? e.name : String(e);
  }
}
found.webkitKeys = typeof window.WebKitMediaKeys;
found.hooked = !!window.__wfHooked;
found.handlers = Object.keys(window.__wfHandlers || {});
found.externalAPI = typeof window.externalAPI;
found.title = document.title;
const label = (el) => el.getAttribute("aria-label") || "";
found.login = Array.from(document.querySelectorAll("a, button"))
  .filter((el) => /войти|log in|sign in/i.test((el.textContent || "") + " " + label(el)))
  .slice(0, 4)
  .map((el) => el.tagName + " " + (el.getAttribute("href") || "").slice(0, 80) + " | " + label(el)
       + " | " + (el.getAttribute("class") || "").slice(0, 60) + " | " + (el.textContent || "").trim().slice(0, 20));
const visible = document.body ? (document.body.innerText || "") : "";
found.unsupported = /не поддерживается|not supported|unsupported|обновите браузер|update your browser/i
  .test(visible.slice(0, 4000));
return JSON.stringify(found);
