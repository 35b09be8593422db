// Network mode: what the page requested and shows, as the JSON text of one object.
(function () {
    var firstSegment = function (address) {
        var s = String(address);
        var i = s.indexOf('://');
        i = i < 0 ? 0 : i + 3;
        while (i < s.length && s[i] !== '/' && s[i] !== '?') i++;
        if (s[i] === '/') {
            i++;
            while (i < s.length && s[i] !== '/' && s[i] !== '?') i++;
        }
        return s.slice(0, i);
    };
    var distinct = function (list) {
        return list.filter(function (x, i) { return list.indexOf(x) === i; });
    };
    var addresses = distinct((window.__net || []).map(function (entry) {
        var s = String(entry);
        var blank = s.indexOf(' ');
        return blank < 0 ? '' : s.slice(blank + 1);
    }));
    var testids = [];
    document.querySelectorAll('[data-testid]').forEach(function (el) {
        testids.push(el.getAttribute('data-testid'));
    });
    var classes = [];
    document.querySelectorAll('[class]').forEach(function (el) {
        var text = el.getAttribute('class') || '';
        if (/track/i.test(text)) {
            var first = text.trim().split(/\s+/)[0];
            if (first) classes.push(first);
        }
    });
    return JSON.stringify({
        url: location.href,
        hosts: addresses.map(firstSegment).slice(0, 80),
        text: (document.body ? document.body.innerText || '' : '').slice(0, 700),
        testids: distinct(testids).slice(0, 60),
        classes: distinct(classes).slice(0, 20)
    });
})()
