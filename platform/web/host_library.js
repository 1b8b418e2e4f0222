// The page's host script: the browser side of platform/web. It turns pointer, key and page
// events into the engine's events and puts the engine's pixels, controls, menu, boxes, sound,
// links and downloads on the page. It decides nothing about the card.

var VellumioHost = {
  $VHost__deps: ['$Asyncify'],
  $VHost__postset: 'VHost.start();',
  $VHost: {
    events: [],
    waiter: null,
    windows: {},
    panels: {},
    audios: {},
    z: 1,
    scale: 1,
    screen: [0, 0],
    pointer: [0, 0],
    gesture: false,
    wantFullScreen: false,
    cardCursor: 'pointer',
    hiddenSince: -1,
    hiddenTotal: 0,
    menu: null,
    box: null,
    page: null,
    bytes: {},
    fontBoxes: {},
    scratchFont: '',

    start: function() {
      VHost.page = window.vellumio;
      VHost.desk = document.getElementById('desk');
      VHost.measure();
      VHost.page.tick = function() { return Math.floor(VHost.now()); };
      if (document.hidden) VHost.hiddenSince = performance.now();
      document.addEventListener('visibilitychange', VHost.visibility);
      ['pointerdown', 'keydown', 'touchstart'].forEach(function(type) {
        document.addEventListener(type, VHost.firstGesture, true);
      });
      document.addEventListener('keydown', VHost.key);
      window.addEventListener('resize', VHost.resized);
      document.addEventListener('fullscreenchange', function() {
        VHost.resized();
        VHost.repaint();
      });
    },
    // WebKit leaves a canvas blank after the page changes full-screen mode, or after the canvas
    // moves to another parent, until it is drawn on again: each window's own pixels are put back.
    repaint: function() {
      for (var id in VHost.windows) {
        var win = VHost.windows[id];
        if (!win.context) continue;
        win.context.putImageData(win.context.getImageData(0, 0, win.canvas.width, win.canvas.height), 0, 0);
      }
    },

    // A hidden page stops the card's clock, and its sound with it, so the two stay together.
    visibility: function() {
      if (document.hidden) {
        VHost.hiddenSince = performance.now();
        for (var id in VHost.audios) {
          var sound = VHost.audios[id];
          if (sound.audio && !sound.audio.paused) {
            sound.resume = true;
            sound.audio.pause();
          }
        }
      } else if (VHost.hiddenSince >= 0) {
        VHost.hiddenTotal += performance.now() - VHost.hiddenSince;
        VHost.hiddenSince = -1;
        for (var id in VHost.audios) {
          var sound = VHost.audios[id];
          if (sound.resume) {
            sound.resume = false;
            sound.audio.play().catch(function() {});
          }
        }
        VHost.poke();
      }
    },

    // ---- Events in.
    push: function(type, a, b, c, d) {
      VHost.events.push([type, a | 0, b | 0, c | 0, d | 0]);
      VHost.poke();
    },
    poke: function() {
      if (VHost.waiter && !document.hidden) VHost.waiter();
    },
    now: function() {
      var now = VHost.hiddenSince >= 0 ? VHost.hiddenSince : performance.now();
      return now - VHost.hiddenTotal;
    },
    // Suspends the engine until an event arrives or the time is up. turn, when given, is called
    // each time the time is up and says how long to wait on (negative: until an event; -2,
    // WebPlatform::kWakeLoop: resume now), so that what it runs costs no resumption of the engine.
    suspend: function(milliseconds, turn) {
      return Asyncify.handleSleep(function(wakeUp) {
        var done = false, timer = 0;
        function go() {
          if (done) return;
          done = true;
          VHost.waiter = null;
          if (timer) clearTimeout(timer);
          wakeUp();
        }
        function arm(wait) {
          timer = setTimeout(function() {
            timer = 0;
            if (document.hidden) return;
            var next = turn ? turn() : -2;
            if (next == -2) {
              go();
            } else if (next >= 0) {
              arm(next);
            }
          }, wait);
        }
        VHost.waiter = go;
        if ((VHost.events.length || milliseconds == 0) && !document.hidden) {
          VHost.soon(go);
        } else if (milliseconds > 0) {
          arm(milliseconds);
        }
      });
    },
    soon: function(call) {
      var channel = new MessageChannel();
      channel.port1.onmessage = call;
      channel.port2.postMessage(0);
    },

    // The page is the engine's screen, scaled down as a whole when the card is wider or taller
    // than the page. A page with no room (a frame hidden, or not laid out yet) keeps the screen
    // it had: scaled to nothing, the screen would measure NaN, unequal to itself, and every
    // placing of the card would tell the engine of a new screen, whose handling places the card
    // again, for ever.
    measure: function() {
      var width = window.innerWidth, height = window.innerHeight, scale = 1;
      if (!(width > 0 && height > 0)) return false;
      var card = null;
      for (var id in VHost.windows) if (VHost.windows[id].role == 0) card = VHost.windows[id];
      if (card && card.width > 0 && card.height > 0) {
        scale = Math.min(1, width / card.width, height / card.height);
      }
      VHost.scale = scale;
      VHost.desk.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      var crisp = Math.abs(scale * devicePixelRatio - Math.round(scale * devicePixelRatio)) < 1e-6;
      VHost.desk.classList.toggle('crisp', crisp);
      var screen = [Math.floor(width / scale), Math.floor(height / scale)];
      VHost.desk.style.width = screen[0] + 'px';
      VHost.desk.style.height = screen[1] + 'px';
      var changed = screen[0] != VHost.screen[0] || screen[1] != VHost.screen[1];
      VHost.screen = screen;
      return changed;
    },
    resized: function() {
      if (VHost.measure()) VHost.push(8, VHost.screen[0], VHost.screen[1]);
    },

    firstGesture: function() {
      if (VHost.gesture) return;
      VHost.gesture = true;
      for (var id in VHost.audios) {
        var sound = VHost.audios[id];
        if (sound.pending) {
          sound.pending = false;
          VHost.audioOf(sound).play().catch(function() {});
        }
      }
      VHost.hint(false);
      if (VHost.wantFullScreen) VHost.fullScreen(true);
    },
    audioOf: function(sound) {
      if (!sound.audio) {
        sound.audio = new Audio();
        sound.audio.src = sound.url;
      }
      return sound.audio;
    },
    hint: function(shown) {
      var hint = document.getElementById('sound-hint');
      if (hint) hint.hidden = !shown;
    },
    fullScreen: function(on) {
      var root = document.documentElement;
      VHost.wantFullScreen = on && !document.fullscreenElement;
      if (on && VHost.gesture && !document.fullscreenElement && root.requestFullscreen) {
        VHost.wantFullScreen = false;
        root.requestFullscreen().catch(function() {});
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      }
    },

    windowAt: function(target) {
      var element = target.closest ? target.closest('.win') : null;
      return element ? VHost.windows[element.dataset.id] : null;
    },
    clientPoint: function(win, event) {
      var box = win.canvas.getBoundingClientRect();
      var scale = box.width / (win.canvas.width || 1) || 1;
      return [Math.floor((event.clientX - box.left) / scale), Math.floor((event.clientY - box.top) / scale)];
    },
    track: function(event) {
      VHost.pointer = [Math.floor(event.clientX / VHost.scale), Math.floor(event.clientY / VHost.scale)];
    },
    mouse: function(type, win, button, event) {
      VHost.track(event);
      var p = VHost.clientPoint(win, event);
      if (type == 2) VHost.push(2, win.id, p[0], p[1]);
      else VHost.push(type, win.id, button, p[0], p[1]);
    },
    // A finger goes to the engine as it is; the engine makes the mouse of it.
    pointerDown: function(win, event) {
      if (VHost.menu || VHost.box) return;
      event.preventDefault();
      win.canvas.setPointerCapture(event.pointerId);
      win.touch = event.pointerType == 'touch';
      if (win.touch) VHost.finger(10, win, event);
      else VHost.mouse(1, win, VHost.button(event), event);
    },
    pointerMove: function(win, event) {
      if (win.touch) VHost.finger(11, win, event);
      else VHost.mouse(2, win, 0, event);
    },
    pointerUp: function(win, event) {
      if (win.touch) VHost.finger(12, win, event);
      else VHost.mouse(3, win, VHost.button(event), event);
      win.touch = false;
    },
    button: function(event) { return event.button == 2 ? 1 : event.button == 1 ? 2 : 0; },
    finger: function(type, win, event) {
      VHost.track(event);
      var p = VHost.clientPoint(win, event);
      VHost.push(type, win.id, p[0], p[1]);
    },

    key: function(event) {
      if (VHost.menu) return VHost.menuKey(event);
      if (VHost.box) {
        if (event.key == 'Enter' || event.key == 'Escape') {
          event.preventDefault();
          VHost.closeBox();
        }
        return;
      }
      // The engine decides what a key means and which window it goes to; the browser's own menu
      // keys are kept from it.
      if (event.key == 'ContextMenu' || event.key == 'F10') event.preventDefault();
      else if (event.target && event.target.tagName == 'TEXTAREA') return;
      if (event.key == 'Escape') event.preventDefault();
      VHost.push(4, 0, event.keyCode, event.shiftKey ? 1 : 0);
    },

    // The engine hands every text over in UTF-8, converted from the card's code page.
    text: function(pointer, length) { return length > 0 ? UTF8ToString(pointer, length) : ''; },
    colour: function(bgr) {
      return 'rgb(' + (bgr & 255) + ',' + ((bgr >> 8) & 255) + ',' + ((bgr >> 16) & 255) + ')';
    },
    font: function(face, pixels, bold) {
      var family = '"' + face.replace(/["\\]/g, '') + '"';
      if (/sans serif/i.test(face)) family += ',"Microsoft Sans Serif"';
      return (bold ? 'bold ' : '') + pixels + 'px ' + family + ',Arial,"Liberation Sans",sans-serif';
    },
    context: function() {
      if (!VHost.scratch) {
        VHost.scratch = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      }
      return VHost.scratch;
    },
    // The scratch context in a font; setting the same font again still costs the browser a parse.
    inFont: function(face, pixels, bold) {
      var context = VHost.context(), font = VHost.font(face, pixels, bold);
      if (VHost.scratchFont != font) {
        context.font = font;
        VHost.scratchFont = font;
      }
      return context;
    },
    // A font's ascent and height rounded to whole pixels as the system rounds them. Engines round
    // the font's box at the size asked, each its own way (Firefox up, Chromium and WebKit to the
    // nearest), so it is measured at a large size and scaled. The box is the font's, whatever the
    // text, so it is measured once a font; a browser without it measures the text's own box.
    fontBox: function(text, face, pixels, bold) {
      var key = (bold ? 'b' : 'n') + pixels + ' ' + face, box = VHost.fontBoxes[key];
      if (box) return box;
      var large = 1024, m = VHost.inFont(face, large, bold).measureText(text);
      var ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent, ofFont = ascent !== undefined;
      if (!ofFont) {
        ascent = m.actualBoundingBoxAscent;
        descent = m.actualBoundingBoxDescent;
      }
      ascent = Math.round(ascent * pixels / large);
      box = { ascent: ascent, height: ascent + Math.round(descent * pixels / large) };
      if (ofFont) VHost.fontBoxes[key] = box;
      return box;
    },
    // A line of text's width, and its font's ascent and height.
    metrics: function(text, face, pixels, bold) {
      var box = VHost.fontBox(text, face, pixels, bold);
      var width = Math.ceil(VHost.inFont(face, pixels, bold).measureText(text).width);
      return { width: width, ascent: box.ascent, height: box.height };
    },
    // The bytes of a block of the page until the engine takes them; then the page lets go of
    // them, and of the block's text, so that the card is not held in the page many times over.
    blockBytes: function(which) {
      if (!VHost.bytes[which]) VHost.bytes[which] = VHost.page.bytes(which);
      return VHost.bytes[which];
    },
    giveBytes: function(which, bytes, buffer) {
      HEAPU8.set(bytes, buffer);
      delete VHost.bytes[which];
      var element = document.getElementById(which);
      if (element) element.textContent = '';
    },
    settle: function(loaded) {
      var page = VHost.page;
      if (page.loaded === undefined) page.loaded = loaded;
      if (page.resolve) {
        page.resolve(page.loaded);
        page.resolve = null;
      }
    },

    // ---- The menu.
    menuItems: function() {
      return Array.prototype.slice.call(VHost.menu.querySelectorAll('[role^=menuitem]'));
    },
    menuKey: function(event) {
      var items = VHost.menuItems(), at = items.indexOf(document.activeElement);
      if (event.key == 'ArrowDown' || event.key == 'ArrowUp' || event.key == 'Home' || event.key == 'End') {
        event.preventDefault();
        if (event.key == 'Home') at = 0;
        else if (event.key == 'End') at = items.length - 1;
        else at = (at + (event.key == 'ArrowDown' ? 1 : items.length - 1)) % items.length;
        items[at].focus();
      } else if (event.key == 'Enter' || event.key == ' ') {
        event.preventDefault();
        if (at >= 0) VHost.choose(items[at]);
      } else if (event.key == 'Escape' || event.key == 'Tab') {
        event.preventDefault();
        VHost.closeMenu(0);
      }
    },
    choose: function(item) {
      if (item.getAttribute('aria-disabled') == 'true') return;
      VHost.closeMenu(+item.dataset.id);
    },
    closeMenu: function(id) {
      if (!VHost.menu) return;
      VHost.menu.shield.remove();
      VHost.menu.remove();
      VHost.menu = null;
      var card = document.getElementById('card');
      if (card) card.focus();
      VHost.push(6, id);
    },
    closeBox: function() {
      if (!VHost.box) return;
      VHost.box.hidden = true;
      VHost.box = null;
      VHost.push(7);
    },
  },

  host_wait__deps: ['$VHost'],
  host_wait: function(milliseconds) { return VHost.suspend(milliseconds, null); },
  host_idle__deps: ['$VHost', 'vellumio_idle_turn'],
  host_idle: function(desktop, milliseconds) {
    return VHost.suspend(milliseconds, function() { return _vellumio_idle_turn(desktop); });
  },
  host_next_event__deps: ['$VHost'],
  host_next_event: function(event) {
    var next = VHost.events.shift();
    if (!next) return 0;
    for (var i = 0; i < 5; i++) HEAP32[(event >> 2) + i] = next[i];
    return 1;
  },
  host_now__deps: ['$VHost'],
  host_now: function() { return VHost.now(); },
  host_screen_size__deps: ['$VHost'],
  host_screen_size: function(size) {
    HEAP32[size >> 2] = VHost.screen[0];
    HEAP32[(size >> 2) + 1] = VHost.screen[1];
  },
  host_cursor_pos__deps: ['$VHost'],
  host_cursor_pos: function(position) {
    HEAP32[position >> 2] = VHost.pointer[0];
    HEAP32[(position >> 2) + 1] = VHost.pointer[1];
  },

  host_window_create__deps: ['$VHost'],
  host_window_create: function(id, role, background) {
    var element = document.createElement('div');
    var canvas = document.createElement('canvas');
    var win = { id: id, role: role, element: element, canvas: canvas, width: 0, height: 0, shape: 0 };
    element.className = 'win';
    element.dataset.id = id;
    element.hidden = true;
    element.style.background = VHost.colour(background);
    if (role == 0) {
      canvas.id = 'card';
      canvas.tabIndex = 0;
      canvas.setAttribute('role', 'img');
    } else if (role == 1) {
      element.id = 'card-backdrop';
    } else {
      element.id = 'card-about';
      element.className = 'win dialog';
      element.setAttribute('role', 'dialog');
      element.setAttribute('aria-modal', 'true');
      var bar = document.createElement('div'), title = document.createElement('span');
      var close = document.createElement('button');
      bar.className = 'caption';
      close.textContent = '\u00d7';
      close.setAttribute('aria-label', 'Close');
      close.onclick = function() { VHost.push(5, id); };
      bar.appendChild(title);
      bar.appendChild(close);
      element.appendChild(bar);
      win.title = title;
    }
    element.appendChild(canvas);
    canvas.addEventListener('pointerdown', function(e) { VHost.pointerDown(win, e); });
    canvas.addEventListener('pointermove', function(e) {
      if (!VHost.menu && !VHost.box) VHost.pointerMove(win, e);
    });
    canvas.addEventListener('pointerup', function(e) {
      if (!VHost.menu && !VHost.box) VHost.pointerUp(win, e);
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    VHost.desk.appendChild(element);
    VHost.windows[id] = win;
  },
  host_window_destroy__deps: ['$VHost'],
  host_window_destroy: function(id) {
    var win = VHost.windows[id];
    if (!win) return;
    if (win.role == 1 && !win.element.hidden) VHost.fullScreen(false);
    win.element.remove();
    delete VHost.windows[id];
  },
  host_window_place__deps: ['$VHost'],
  host_window_place: function(id, left, top, width, height) {
    var win = VHost.windows[id], style = win.element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    win.width = width;
    win.height = height;
    if (win.role == 0) VHost.resized();
  },
  host_window_show__deps: ['$VHost'],
  host_window_show: function(id, visible) {
    var win = VHost.windows[id];
    if (win.element.hidden == !visible) return;
    win.element.hidden = !visible;
    if (win.role == 1) VHost.fullScreen(!!visible);
    if (win.role == 2 && visible) win.element.focus();
  },
  host_window_parent__deps: ['$VHost'],
  host_window_parent: function(id, parent) {
    var win = VHost.windows[id], owner = VHost.windows[parent];
    (owner ? owner.element : VHost.desk).appendChild(win.element);
    VHost.repaint();
  },
  host_window_front__deps: ['$VHost'],
  host_window_front: function(id) { VHost.windows[id].element.style.zIndex = ++VHost.z; },
  host_window_text__deps: ['$VHost'],
  host_window_text: function(id, which, text, length) {
    var win = VHost.windows[id], value = VHost.text(text, length);
    if (which == 1) win.canvas.title = value;
    else if (win.title) {
      win.title.textContent = value;
      win.element.setAttribute('aria-label', value);
    } else if (win.role == 0 && value) document.title = value;
  },
  host_window_cursor__deps: ['$VHost'],
  host_window_cursor: function(id, shape) {
    var win = VHost.windows[id];
    win.shape = shape;
    win.canvas.style.cursor = shape == 1 ? 'pointer' : shape == 2 ? VHost.cardCursor : 'default';
  },
  host_window_capture: function(id, captured) {},
  host_window_pixels__deps: ['$VHost'],
  host_window_pixels: function(id, rgba, width, height, left, top, changedWidth, changedHeight) {
    var win = VHost.windows[id];
    if (!win || width <= 0 || height <= 0) return;
    var canvas = win.canvas;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    if (!win.context) win.context = canvas.getContext('2d');
    // One view on the engine's pixels per buffer; memory growth or a new buffer makes another.
    var image = win.image;
    if (!image || image.data.buffer != HEAPU8.buffer || win.imageAt != rgba || image.width != width || image.height != height) {
      image = win.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      win.imageAt = rgba;
    }
    win.context.putImageData(image, 0, 0, left, top, changedWidth, changedHeight);
    if (win.role == 0) VHost.settle(true);
  },

  host_panel_create__deps: ['$VHost'],
  host_panel_create: function(id, window) {
    var area = document.createElement('textarea');
    if (!document.getElementById('card-message')) area.id = 'card-message';
    area.className = 'panel';
    area.spellcheck = false;
    area.setAttribute('aria-label', 'Message');
    VHost.windows[window].element.appendChild(area);
    VHost.panels[id] = { area: area, window: VHost.windows[window] };
  },
  host_panel_destroy__deps: ['$VHost'],
  host_panel_destroy: function(id) {
    var panel = VHost.panels[id];
    if (!panel) return;
    panel.area.remove();
    delete VHost.panels[id];
  },
  host_panel_set_text__deps: ['$VHost'],
  host_panel_set_text: function(id, text, length) {
    var panel = VHost.panels[id], value = VHost.text(text, length);
    panel.area.value = value;
    // The message is the card's text alternative.
    if (panel.window.role == 0) panel.window.canvas.setAttribute('aria-label', value);
  },
  host_panel_text__deps: ['$VHost'],
  host_panel_text: function(id, buffer, capacity) {
    var value = VHost.panels[id].area.value, length = lengthBytesUTF8(value);
    if (length < capacity) stringToUTF8(value, buffer, capacity);
    return length;
  },
  host_panel_style__deps: ['$VHost'],
  host_panel_style: function(id, text, background, bold, border, scrollBar, readOnly, visible, left, top, width, height) {
    var area = VHost.panels[id].area, style = area.style;
    style.color = VHost.colour(text);
    style.background = VHost.colour(background);
    style.fontWeight = bold ? 'bold' : 'normal';
    style.border = border ? '1px solid #000' : 'none';
    style.overflowY = scrollBar ? 'scroll' : 'hidden';
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    area.readOnly = !!readOnly;
    area.hidden = !visible;
  },

  host_menu_begin__deps: ['$VHost'],
  host_menu_begin: function() { VHost.menuItemsToShow = []; },
  host_menu_item__deps: ['$VHost'],
  host_menu_item: function(id, flags, caption, length) {
    VHost.menuItemsToShow.push({ id: id, flags: flags, caption: VHost.text(caption, length) });
  },
  host_menu_show__deps: ['$VHost'],
  host_menu_show: function(x, y) {
    var menu = document.createElement('div'), shield = document.createElement('div');
    shield.className = 'shield';
    shield.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      VHost.closeMenu(0);
    });
    shield.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    menu.id = 'card-menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Card');
    VHost.menuItemsToShow.forEach(function(entry) {
      var flags = entry.flags, item = document.createElement('div');
      if (flags & 4) {
        item.setAttribute('role', 'separator');
      } else {
        item.setAttribute('role', flags & 2 ? 'menuitemcheckbox' : 'menuitem');
        if (flags & 2) item.setAttribute('aria-checked', 'true');
        if (!(flags & 1)) item.setAttribute('aria-disabled', 'true');
        item.dataset.id = entry.id;
        item.tabIndex = -1;
        item.textContent = entry.caption;
        item.addEventListener('click', function() { VHost.choose(item); });
        item.addEventListener('pointerenter', function() { item.focus(); });
      }
      menu.appendChild(item);
    });
    VHost.menuItemsToShow = [];
    menu.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    menu.shield = shield;
    document.body.appendChild(shield);
    document.body.appendChild(menu);
    var left = x * VHost.scale, top = y * VHost.scale;
    left = Math.max(0, Math.min(left, window.innerWidth - menu.offsetWidth));
    top = Math.max(0, Math.min(top, window.innerHeight - menu.offsetHeight));
    menu.style.left = left + 'px';
    menu.style.top = top + 'px';
    VHost.menu = menu;
    var first = VHost.menuItems().filter(function(i) { return i.getAttribute('aria-disabled') != 'true'; })[0];
    (first || menu).focus();
  },
  host_message_box__deps: ['$VHost'],
  host_message_box: function(caption, captionLength, text, textLength) {
    var box = document.getElementById('card-alert');
    box.querySelector('h2').textContent = VHost.text(caption, captionLength);
    document.getElementById('card-error').textContent = VHost.text(text, textLength);
    box.hidden = false;
    VHost.box = box;
    var ok = box.querySelector('button');
    ok.onclick = VHost.closeBox;
    ok.focus();
    // A box before the card's first frame is the load's error.
    VHost.settle(false);
  },

  host_text_measure__deps: ['$VHost'],
  host_text_measure: function(text, length, face, pixels, bold, size) {
    var m = VHost.metrics(VHost.text(text, length), UTF8ToString(face), pixels, bold);
    HEAP32[size >> 2] = m.width;
    HEAP32[(size >> 2) + 1] = m.height;
  },
  host_text_alpha__deps: ['$VHost'],
  host_text_alpha: function(text, length, face, pixels, bold, underline, fromX, fromY, alpha, width, height) {
    var value = VHost.text(text, length), name = UTF8ToString(face);
    var ascent = VHost.fontBox(value, name, pixels, bold).ascent, context = VHost.context(), canvas = context.canvas;
    if (canvas.width < width || canvas.height < height) {
      // A canvas that changes size forgets its state, its font too.
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
      VHost.scratchFont = '';
    }
    context.clearRect(0, 0, width, height);
    VHost.inFont(name, pixels, bold);
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(value, -fromX, ascent - fromY);
    if (underline) context.fillRect(0, ascent + 1 - fromY, width, Math.max(1, Math.round(pixels / 12)));
    var data = context.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; i++) HEAPU8[alpha + i] = data[i * 4 + 3];
  },

  host_audio_open__deps: ['$VHost'],
  // The media element is made when the sound first plays: the page cannot play it before the
  // viewer's first gesture, and making it costs the card's first frame time.
  host_audio_open: function(id, bytes, length, kind) {
    var blob = new Blob([HEAPU8.subarray(bytes, bytes + length)], { type: kind == 1 ? 'audio/wav' : 'audio/mpeg' });
    VHost.audios[id] = { audio: null, url: URL.createObjectURL(blob), pending: false, resume: false };
    return 0;
  },
  host_audio_play__deps: ['$VHost'],
  host_audio_play: function(id) {
    var sound = VHost.audios[id];
    if (!VHost.gesture) {
      // Browsers play sound only after the viewer's first gesture.
      sound.pending = true;
      VHost.hint(true);
      return;
    }
    VHost.audioOf(sound).play().catch(function() {});
  },
  host_audio_stop__deps: ['$VHost'],
  host_audio_stop: function(id) {
    var sound = VHost.audios[id];
    sound.pending = false;
    sound.resume = false;
    if (sound.audio) sound.audio.pause();
    var waiting = false;
    for (var other in VHost.audios) waiting = waiting || VHost.audios[other].pending;
    if (!waiting) VHost.hint(false);
  },
  host_audio_close__deps: ['$VHost', 'host_audio_stop'],
  host_audio_close: function(id) {
    var sound = VHost.audios[id];
    if (!sound) return;
    _host_audio_stop(id);
    if (sound.audio) sound.audio.removeAttribute('src');
    URL.revokeObjectURL(sound.url);
    delete VHost.audios[id];
  },
  host_audio_playing__deps: ['$VHost'],
  host_audio_playing: function(id) {
    var sound = VHost.audios[id];
    return sound && (sound.pending || sound.resume || (sound.audio && !sound.audio.paused)) ? 1 : 0;
  },

  host_open_link__deps: ['$VHost'],
  host_open_link: function(address, length) {
    // Only addresses the engine's web-address filter passed come here.
    window.open(VHost.text(address, length), '_blank', 'noopener');
  },
  host_download__deps: ['$VHost'],
  host_download: function(name, nameLength, bytes, length) {
    var blob = new Blob([HEAPU8.subarray(bytes, bytes + length)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.download = VHost.text(name, nameLength);
    link.href = URL.createObjectURL(blob);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  },
  host_card_cursor__deps: ['$VHost'],
  host_card_cursor: function(kind, bytes, length, hotX, hotY) {
    if (VHost.cursorUrl) URL.revokeObjectURL(VHost.cursorUrl);
    VHost.cursorUrl = null;
    if (kind == 1) {
      VHost.cursorUrl = URL.createObjectURL(new Blob([HEAPU8.subarray(bytes, bytes + length)], { type: 'image/x-icon' }));
      VHost.cardCursor = 'url(' + VHost.cursorUrl + ') ' + hotX + ' ' + hotY + ', default';
    } else {
      VHost.cardCursor = kind == 0 ? 'pointer' : 'default';
    }
    for (var id in VHost.windows) {
      var win = VHost.windows[id];
      if (win.shape == 2) win.canvas.style.cursor = VHost.cardCursor;
    }
  },
  host_screen_cursor: function(kind) {
    document.documentElement.className = kind == 1 ? 'busy' : kind == 2 ? 'starting' : '';
  },
  host_end__deps: ['$VHost', 'host_audio_close'],
  host_end: function(exitCode) {
    for (var id in VHost.audios) _host_audio_close(id);
    VHost.hint(false);
    VHost.fullScreen(false);
    VHost.desk.textContent = '';
    VHost.windows = {};
    if (exitCode == 0) {
      var reopen = document.getElementById('card-reopen');
      reopen.hidden = false;
      reopen.onclick = function() { location.reload(); };
      reopen.focus();
    } else {
      // The card did not load: its error stays on the page.
      var box = document.getElementById('card-alert');
      box.hidden = false;
      box.querySelector('button').hidden = true;
    }
    VHost.settle(false);
  },

  // The page's loader has unpacked the card before the engine starts.
  host_card_size__deps: ['$VHost'],
  host_card_size: function() { return VHost.page.card ? VHost.page.card.length : 0; },
  host_card_bytes__deps: ['$VHost'],
  host_card_bytes: function(buffer) {
    VHost.giveBytes('card-data', VHost.page.card, buffer);
    VHost.page.card = null;
  },
  host_language_size__deps: ['$VHost'],
  host_language_size: function() { return VHost.blockBytes('language-data').length; },
  host_language_bytes__deps: ['$VHost'],
  host_language_bytes: function(buffer) { VHost.giveBytes('language-data', VHost.blockBytes('language-data'), buffer); },
  host_sound_size__deps: ['$VHost'],
  host_sound_size: function() { return VHost.blockBytes('sound-data').length; },
  host_sound_bytes__deps: ['$VHost'],
  host_sound_bytes: function(buffer) { VHost.giveBytes('sound-data', VHost.blockBytes('sound-data'), buffer); },
  host_card_name: function(buffer, capacity) {
    var element = document.getElementById('card-data');
    var name = (element && element.dataset.name) || 'card.exe';
    return stringToUTF8(name, buffer, capacity) || 0;
  },
  host_frozen_at: function() {
    var at = window.vellumio.frozenAt;
    return at === null || at === undefined ? -1 : at;
  },
};

mergeInto(LibraryManager.library, VellumioHost);
