// Network mode, at document start in the main frame: every request the page
// starts is noted in __net as its method, a blank and its address.
(function () {
    window.__net = [];
    var note = function (method, address) {
        try { window.__net.push(String(method) + ' ' + String(address)); } catch (e) {}
    };
    var fetch = window.fetch;
    if (typeof fetch === 'function') {
        window.fetch = function (input, options) {
            try {
                var address = input && typeof input === 'object' && 'url' in input ? input.url : input;
                note(options && options.method ? options.method : 'GET', address);
            } catch (e) {}
            return fetch.apply(this, arguments);
        };
    }
    var request = window.XMLHttpRequest && window.XMLHttpRequest.prototype;
    if (request && typeof request.open === 'function') {
        var open = request.open;
        request.open = function (method, address) {
            try { note(method, address); } catch (e) {}
            return open.apply(this, arguments);
        };
    }
})();
