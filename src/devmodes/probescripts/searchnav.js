// Network mode: the page's own router shows the search for the given text.
function (text) {
    history.pushState({}, '', '/search?text=' + encodeURIComponent(text));
    dispatchEvent(new PopStateEvent('popstate', { state: {} }));
    return 1;
}
