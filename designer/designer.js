// The designer page's script: it lays out the controls, passes the files and values a person
// gives to the card-making library (WebAssembly) and shows what comes back: the card page of
// the preview, the findings, the saved files. What a card may hold, its defaults, limits and
// rules are the library's; nothing here decides them.
(function() {
  'use strict';
  var page = window.vellumioDesigner = { ready: null, module: null };
  var readyResolve;
  page.ready = new Promise(function(resolve) { readyResolve = resolve; });

  var $ = function(id) { return document.getElementById(id); };
  var M = null;                      // the module
  var work = {                       // the card in hand
    manifest: '',
    files: {},                       // name -> Uint8Array, every file ever given (undo needs them)
    history: [],                     // manifest texts, oldest first
    at: -1,
    screen: [1280, 720],
    settings: {},                    // every setting of the made card, as the controls show them
    made: null,                      // the last make's answer
    saved: true,
  };
  var encoder = new TextEncoder(), decoder = new TextDecoder();

  // ---- Carried bytes.
  // The native decoder skips white space itself; atob needs it taken out first.
  function fromBase64(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    var binary = atob(text.replace(/\s+/g, '')), out = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
    return out;
  }
  function carried(id) { return fromBase64(($(id) || { textContent: '' }).textContent); }
  function unpack(bytes, format) {
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream(format)));
  }

  // ---- Calls into the module: bytes in through its heap, the result read from its buffer.
  function withBytes(list, call) {
    var pointers = list.map(function(bytes) {
      var at = M._malloc(Math.max(1, bytes.length));
      M.HEAPU8.set(bytes, at);
      return at;
    });
    try {
      var args = [];
      list.forEach(function(bytes, i) { args.push(pointers[i], bytes.length); });
      return call.apply(null, args);
    } finally {
      pointers.forEach(function(at) { M._free(at); });
    }
  }
  function bytesOf(value) { return typeof value == 'string' ? encoder.encode(value) : value; }
  function resultBytes(size) {
    var at = M._designer_result();
    return M.HEAPU8.slice(at, at + size);
  }
  function answer(size) { return JSON.parse(decoder.decode(resultBytes(size))); }
  function call(name, strings, extra) {
    return withBytes(strings.map(bytesOf), function() {
      return M['_' + name].apply(null, Array.prototype.slice.call(arguments).concat(extra || []));
    });
  }

  // ---- The source.
  function putFile(name, bytes) {
    work.files[name] = bytes;
    call('designer_put_file', [name, bytes]);
  }
  function takeSource(result) {
    work.files = {};
    filesReplaced = true;
    result.files.forEach(function(name) {
      work.files[name] = resultBytes(call('designer_file', [name]));
    });
    work.manifest = result.manifest;
    work.history = [work.manifest];
    work.at = 0;
  }
  // A name no other file of the source has, from the name the person's file had.
  function freshName(name) {
    name = name.replace(/[\\/]/g, '_') || 'file';
    if (!work.files[name]) return name;
    var dot = name.lastIndexOf('.'), stem = dot > 0 ? name.slice(0, dot) : name, ext = dot > 0 ? name.slice(dot) : '';
    for (var i = 2; ; i++) if (!work.files[stem + '-' + i + ext]) return stem + '-' + i + ext;
  }

  // ---- Making the card and showing it.
  var lastEdit = { path: null, time: 0 };

  // Makes the card from a manifest; on success it becomes the card in hand.
  function make(manifest) {
    var size = call('designer_make', [manifest], [work.screen[0], work.screen[1]]);
    var result = answer(size);
    if (!result.ok) return result;
    var at = M._designer_result();
    result.card = M.HEAPU8.slice(at + size, at + M._designer_result_size());
    work.manifest = manifest;
    work.made = result;
    work.settings = result.settings || {};
    show(result);
    return result;
  }

  function remember(path) {
    var now = performance.now();
    // Typing in one field is one step of the history, not one per key.
    var same = path && path == lastEdit.path && now - lastEdit.time < 1500 && work.at == work.history.length - 1;
    lastEdit = { path: path, time: now };
    if (same) {
      work.history[work.at] = work.manifest;
    } else {
      work.history = work.history.slice(0, work.at + 1);
      work.history.push(work.manifest);
      work.at = work.history.length - 1;
    }
    work.saved = false;
    keep();
    fillControls();
  }

  function errorFor(control) { return $((control || 'status') + '-error') || $('status'); }
  function clearErrors() {
    Array.prototype.forEach.call(document.querySelectorAll('.error'), function(p) { p.textContent = ''; });
  }

  // One edit from one control: refused with the library's reason beside it, nothing changed.
  function edit(change, control) {
    clearErrors();
    var edited = answer(call('designer_edit', [work.manifest, JSON.stringify(change)]));
    var result = edited.ok ? make(edited.manifest) : edited;
    if (!result.ok) {
      errorFor(control).textContent = result.error;
      fillControls();
      return false;
    }
    remember(change.path || change.op);
    return true;
  }

  // ---- The preview.
  // Each card runs in a page of its own, readied ahead: its engine's script has run and it waits
  // for a card. A change hands the new card to that page, which takes the place of the one shown
  // once it has drawn its first frame; the page it replaces goes with everything its card had
  // (timers, sound, menus, memory). The next page is readied as soon as the card is handed over,
  // its loading going on beside the card's start; taking down the old page waits until the
  // browser has drawn the new card, which it does not need.
  var previewPage = '', standby = null, previewsAsked = 0, shownAsked = 0;
  var previews = [];                 // the pages in the box: the one shown, those readied after it
  var previewSize = ['', ''];        // the frames' size on the page
  // The stage's width as the browser last laid it out: reading it after a change would make the
  // browser lay out the whole page again then and there.
  var stageWidth = 0;
  var drawn = Promise.resolve();     // the newest card asked has been drawn

  function readyStandby() {
    var frame = document.createElement('iframe'), next = { frame: frame, asked: 0 };
    next.card = new Promise(function(resolve) { next.give = resolve; });
    frame.className = 'preview-frame standby';
    frame.title = 'Preview of the card';
    frame.tabIndex = -1;
    frame.inert = true;
    frame.setAttribute('aria-hidden', 'true');
    frame.style.width = previewSize[0];
    frame.style.height = previewSize[1];
    frame.srcdoc = previewPage;
    $('preview-box').insertBefore(frame, $('sprite-layer'));
    previews.push(next);
    standby = next;
  }
  // The preview page asks for its card here.
  function cardFor(view) {
    var asking = previews.filter(function(p) { return p.frame.contentWindow === view; })[0];
    return asking ? asking.card : new Promise(function() {});
  }

  function show(result) {
    page.previewShown = false;
    layOut(result);
    showFindings(result);
    if (!previewPage) return;  // the first card is shown when its page is ready
    dropPreviewsOvertaken();
    var preview = standby;
    preview.asked = ++previewsAsked;
    preview.give(result.card);
    readyStandby();
    drawn = whenDrawn(preview).then(function() { swapIn(preview); });
  }
  // Changes quicker than a preview starts would each start an engine of their own, and a slow
  // browser would hold dozens at once. The oldest page on its way stays, so the preview keeps
  // moving while typing goes on; those after it are overtaken by the card about to be handed over.
  function dropPreviewsOvertaken() {
    var onTheirWay = previews.filter(function(p) { return p.asked > shownAsked; });
    var overtaken = onTheirWay.slice(1);
    previews = previews.filter(function(p) { return overtaken.indexOf(p) < 0; });
    overtaken.forEach(function(p) { p.frame.remove(); });
  }
  function whenDrawn(preview) {
    return new Promise(function(resolve) {
      var check = function() {
        var inner = preview.frame.contentWindow && preview.frame.contentWindow.vellumio;
        if (inner && inner.ready) inner.ready.then(resolve);
        else preview.frame.addEventListener('load', check, { once: true });
      };
      check();
    });
  }
  // Runs work once the browser has drawn what is on the page now.
  function afterNextPaint(task) {
    requestAnimationFrame(function() { setTimeout(task, 0); });
  }
  // The newest page drawn takes the place of the one shown; pages asked before it go.
  function swapIn(preview) {
    if (preview.asked < shownAsked || previews.indexOf(preview) < 0) return;
    shownAsked = preview.asked;
    var replaced = previews.filter(function(p) { return p !== preview && p.asked && p.asked < preview.asked; });
    previews = previews.filter(function(p) { return replaced.indexOf(p) < 0; });
    replaced.forEach(function(p) { p.frame.style.display = 'none'; });
    var shown = $('preview');
    if (shown) shown.removeAttribute('id');
    preview.frame.id = 'preview';
    preview.frame.classList.remove('standby');
    preview.frame.inert = false;
    preview.frame.removeAttribute('aria-hidden');
    // The newest card is shown once the browser has drawn it and the pages it replaced are gone.
    afterNextPaint(function() {
      replaced.forEach(function(p) { p.frame.remove(); });
      if (preview.asked === previewsAsked) page.previewShown = true;
    });
  }
  // The preview at the card's size, or scaled down to the stage's width on a narrower screen.
  function layOut(result) {
    var width = result.window[0], height = result.window[1];
    var room = Math.max(160, stageWidth || $('stage').clientWidth);
    var scale = Math.min(1, room / width);
    previewSize = [Math.floor(width * scale) + 'px', Math.floor(height * scale) + 'px'];
    previews.forEach(function(preview) {
      preview.frame.style.width = previewSize[0];
      preview.frame.style.height = previewSize[1];
    });
    page.previewScale = scale;
    var note = $('scale-note');
    note.hidden = scale >= 1;
    note.textContent = scale < 1 ? 'Shown at ' + Math.round(scale * 100) + '% of its size: this screen is narrower than the card (' + width + ' x ' + height + ').' : '';
    showSprites(result, scale);
  }

  function showFindings(result) {
    var list = $('findings');
    list.textContent = '';
    result.findings.forEach(function(finding) {
      var item = document.createElement('li');
      item.textContent = finding.text;
      item.dataset.kind = finding.kind;
      list.appendChild(item);
    });
    if (!result.findings.length) {
      var fine = document.createElement('li');
      fine.className = 'none';
      fine.textContent = 'Nothing: the card shows and plays as you see it here.';
      list.appendChild(fine);
    }
    var notes = $('notes');
    notes.textContent = '';
    result.notes.forEach(function(text) {
      var p = document.createElement('p');
      p.textContent = text;
      notes.appendChild(p);
    });
    if (!result.fits) {
      var offer = document.createElement('p'), fit = document.createElement('button');
      offer.textContent = 'The card is larger than a ' + work.screen[0] + ' x ' + work.screen[1] + ' screen.';
      fit.type = 'button';
      fit.id = 'fit-offer';
      fit.textContent = 'Fit the picture to the screen';
      fit.onclick = function() { edit({ op: 'set', path: '/fit', value: true }, 'fit'); };
      offer.appendChild(fit);
      notes.appendChild(offer);
    }
  }

  // Each sprite is a box over the preview: dragged with a mouse or a finger, nudged with the
  // arrow keys.
  function showSprites(result, scale) {
    var layer = $('sprite-layer');
    layer.textContent = '';
    result.sprites.forEach(function(sprite) {
      var box = document.createElement('button');
      box.type = 'button';
      box.className = 'sprite';
      box.setAttribute('aria-label', 'Sprite ' + (sprite.effect + 1));
      box.title = 'Sprite ' + (sprite.effect + 1) + ': drag it, or move it with the arrow keys';
      box.dataset.effect = sprite.effect;
      place(box, sprite.x, sprite.y, sprite, scale);
      dragging(box, sprite, scale);
      box.addEventListener('keydown', function(event) {
        var step = event.shiftKey ? 10 : 1, dx = 0, dy = 0;
        if (event.key == 'ArrowLeft') dx = -step;
        else if (event.key == 'ArrowRight') dx = step;
        else if (event.key == 'ArrowUp') dy = -step;
        else if (event.key == 'ArrowDown') dy = step;
        else return;
        event.preventDefault();
        moveSprite(sprite.effect, sprite.x + dx, sprite.y + dy);
      });
      layer.appendChild(box);
    });
  }
  function place(box, x, y, sprite, scale) {
    box.style.left = x * scale + 'px';
    box.style.top = y * scale + 'px';
    box.style.width = Math.max(8, sprite.width * scale) + 'px';
    box.style.height = Math.max(8, sprite.height * scale) + 'px';
  }
  function dragging(box, sprite, scale) {
    var start = null;
    box.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      box.setPointerCapture(event.pointerId);
      box.focus();
      start = { x: event.clientX, y: event.clientY };
      box.classList.add('dragging');
    });
    function moved(event) {
      return [sprite.x + Math.round((event.clientX - start.x) / scale), sprite.y + Math.round((event.clientY - start.y) / scale)];
    }
    box.addEventListener('pointermove', function(event) {
      if (!start) return;
      var at = moved(event);
      place(box, at[0], at[1], sprite, scale);
    });
    box.addEventListener('pointerup', function(event) {
      if (!start) return;
      var at = moved(event);
      start = null;
      box.classList.remove('dragging');
      if (at[0] != sprite.x || at[1] != sprite.y) moveSprite(sprite.effect, at[0], at[1]);
    });
    box.addEventListener('pointercancel', function() {
      start = null;
      place(box, sprite.x, sprite.y, sprite, scale);
    });
  }
  // x and y: where the sprite goes in the card window as the preview shows it at full size.
  function moveSprite(index, x, y) {
    if (edit({ op: 'placeSprite', effect: index, x: x, y: y }, 'sprite-' + index)) {
      var again = document.querySelector('.sprite[data-effect="' + index + '"]');
      if (again) again.focus();
    }
  }

  // ---- Controls.
  function valueAt(object, path) {
    return path.split('/').slice(1).reduce(function(value, key) {
      return value === undefined || value === null ? undefined : value[key];
    }, object);
  }
  // The manifest in hand, read once for all the controls that show it.
  var read = { text: null, manifest: null };
  function manifestInHand() {
    if (read.text !== work.manifest) read = { text: work.manifest, manifest: JSON.parse(work.manifest) };
    return read.manifest;
  }
  // What a control shows: the manifest's value, else what the made card holds.
  function shown(path) {
    var value = valueAt(manifestInHand(), path);
    return value === undefined ? valueAt(work.settings, path) : value;
  }
  function controlValue(control) {
    if (control.type == 'checkbox') return control.checked;
    if (control.value === '' && control.tagName == 'SELECT') return null;
    if ('number' in control.dataset) return control.value.trim() === '' ? null : Number(control.value);
    return control.value;
  }
  function fillControl(control) {
    var value = shown(control.dataset.path);
    if (control.type == 'checkbox') control.checked = !!value;
    else if (document.activeElement != control || !('live' in control.dataset)) control.value = value === undefined || value === null ? '' : value;
  }
  function fillControls() {
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-path]'), fillControl);
    $('undo').disabled = work.at <= 0;
    $('redo').disabled = work.at >= work.history.length - 1;
    listBands();
    listSprites();
  }
  function wire(control, errorId) {
    var live = 'live' in control.dataset;
    control.addEventListener(live ? 'input' : 'change', function() {
      var value = controlValue(control);
      edit({ op: 'set', path: control.dataset.path, value: value }, errorId || control.id);
    });
  }

  function field(parent, label, id, kind, path, value) {
    var row = document.createElement('div'), name = document.createElement('label'), input;
    row.className = 'field' + (kind == 'checkbox' ? ' check' : '');
    name.htmlFor = id;
    name.textContent = label;
    if (kind == 'select') {
      input = document.createElement('select');
      value.forEach(function(option, i) {
        var element = document.createElement('option');
        element.value = i;
        element.textContent = option;
        input.appendChild(element);
      });
      input.dataset.number = '';
    } else {
      input = document.createElement('input');
      input.type = kind;
      if (kind == 'number') input.dataset.number = '';
    }
    input.id = id;
    input.dataset.path = path;
    var error = document.createElement('p');
    error.className = 'error';
    error.id = id + '-error';
    if (kind == 'checkbox') {
      row.appendChild(input);
      row.appendChild(name);
    } else {
      row.appendChild(name);
      row.appendChild(input);
    }
    row.appendChild(error);
    parent.appendChild(row);
    fillControl(input);
    wire(input);
    return input;
  }
  function button(parent, text, id, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.id = id;
    b.onclick = action;
    parent.appendChild(b);
    return b;
  }
  function item(parent, title) {
    var box = document.createElement('div'), heading = document.createElement('h3');
    box.className = 'item';
    heading.textContent = title;
    box.appendChild(heading);
    parent.appendChild(box);
    return box;
  }

  // Rebuilds a list of items when its layout (which items, from which strips) changed; the
  // values of a list kept are filled with the other controls'. The control that had the focus
  // keeps it under its id.
  function relist(list, layout, build) {
    if (list.dataset.layout === layout) return;
    list.dataset.layout = layout;
    var focused = document.activeElement && list.contains(document.activeElement) ? document.activeElement.id : null;
    list.textContent = '';
    build();
    if (focused && $(focused)) $(focused).focus();
  }

  function listBands() {
    var list = $('bands'), bands = shown('/bands') || [];
    relist(list, String(bands.length), function() { bands.forEach(function(band, i) {
      var n = i + 1, at = '/bands/' + i, box = item(list, 'Band ' + n);
      field(box, 'Band ' + n + ' inner colour', 'band-' + n + '-inner', 'text', at + '/inner');
      field(box, 'Band ' + n + ' outer colour', 'band-' + n + '-outer', 'text', at + '/outer');
      field(box, 'Band ' + n + ' width', 'band-' + n + '-width', 'number', at + '/width');
      var actions = document.createElement('div');
      actions.className = 'actions';
      box.appendChild(actions);
      if (i > 0) button(actions, 'Move band ' + n + ' up', 'band-' + n + '-up', function() { edit({ op: 'move', path: at, to: i - 1 }, 'add-band'); });
      if (i < bands.length - 1) button(actions, 'Move band ' + n + ' down', 'band-' + n + '-down', function() { edit({ op: 'move', path: at, to: i + 1 }, 'add-band'); });
      button(actions, 'Remove band ' + n, 'band-' + n + '-remove', function() { edit({ op: 'remove', path: at }, 'add-band'); });
    }); });
  }

  function listSprites() {
    var list = $('sprites'), effects = manifestInHand().effects || [];
    var layout = effects.length + ':' + effects.map(function(effect) { return effect.strip; }).join(',');
    relist(list, layout, function() { effects.forEach(function(effect, i) {
      var n = i + 1, at = '/effects/' + i, box = item(list, 'Sprite ' + n);
      field(box, 'Sprite ' + n + ' x', 'sprite-' + n + '-x', 'number', at + '/x');
      field(box, 'Sprite ' + n + ' y', 'sprite-' + n + '-y', 'number', at + '/y');
      field(box, 'Sprite ' + n + ' frame width', 'sprite-' + n + '-frame-width', 'number', '/strips/' + effect.strip + '/frameWidth');
      field(box, 'Sprite ' + n + ' delay', 'sprite-' + n + '-delay', 'number', at + '/delay');
      field(box, 'Sprite ' + n + ' transparent', 'sprite-' + n + '-transparent', 'checkbox', at + '/transparent');
      field(box, 'Sprite ' + n + ' flip vertically', 'sprite-' + n + '-flip-v', 'checkbox', at + '/flipV');
      field(box, 'Sprite ' + n + ' flip horizontally', 'sprite-' + n + '-flip-h', 'checkbox', at + '/flipH');
      field(box, 'Sprite ' + n + ' flash', 'sprite-' + n + '-flash', 'select', at + '/flash',
            ['No flashing', 'Blink, starting hidden', 'Blink, starting shown']);
      field(box, 'Sprite ' + n + ' speed across', 'sprite-' + n + '-speed-h', 'number', at + '/speedH');
      field(box, 'Sprite ' + n + ' speed down', 'sprite-' + n + '-speed-v', 'number', at + '/speedV');
      var actions = document.createElement('div');
      actions.className = 'actions';
      box.appendChild(actions);
      button(actions, 'Remove sprite ' + n, 'sprite-' + n + '-remove', function() { edit({ op: 'remove', path: at }, 'add-sprite'); });
    }); });
  }

  // ---- Files from the person.
  function readFile(file) {
    return file.arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); });
  }
  function takeFile(input) {
    var file = input.files[0];
    if (!file) return;
    readFile(file).then(function(bytes) {
      input.value = '';
      var name = freshName(file.name);
      putFile(name, bytes);
      if (input.id == 'add-sprite') edit({ op: 'addSprite', image: name }, 'add-sprite');
      else edit({ op: 'set', path: input.dataset.file, value: name }, input.id);
    });
  }

  function openCard(file) {
    return readFile(file).then(function(bytes) {
      clearErrors();
      var result = answer(call('designer_open', [bytes]));
      if (!result.ok) {
        $('status').textContent = file.name + ': ' + result.error;
        return;
      }
      takeSource(result);
      var made = make(work.manifest);
      if (!made.ok) $('status').textContent = file.name + ': ' + made.error;
      else $('status').textContent = 'Opened ' + file.name + '.';
      $('file-name').value = file.name.replace(/\.(exe|html?|bin)$/i, '');
      work.saved = true;
      keep();
      fillControls();
    });
  }

  // ---- Undo and redo.
  function step(by) {
    var to = work.at + by;
    if (to < 0 || to >= work.history.length) return;
    var result = make(work.history[to]);
    if (!result.ok) return;
    work.at = to;
    lastEdit = { path: null, time: 0 };
    work.saved = false;
    keep();
    fillControls();
  }

  // ---- Saving.
  // A name every desktop accepts: characters some refuse become "_".
  function downloadName(extension) {
    var name = $('file-name').value.trim().replace(/[\u0000-\u001f<>:"\/\\|?*\u007f]/g, '_').replace(/[. ]+$/, '');
    if (!name || /^(con|prn|aux|nul|com\d|lpt\d)$/i.test(name)) name = 'card';
    return name + extension;
  }
  function download(name, bytes, type) {
    var link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }
  function save(kind, extension, type) {
    var name = downloadName(extension);
    return page.player.then(function() {
      var size = call('designer_save', [downloadName('.exe')], [kind]);
      var bytes = resultBytes(size);
      if (bytes[0] == 123) {  // "{": the answer says why nothing was saved
        $('status').textContent = JSON.parse(decoder.decode(bytes)).error;
        return;
      }
      download(name, bytes, type);
      work.saved = true;
      $('status').textContent = 'Saved ' + name + '.';
    });
  }

  // ---- Kept in the browser: the work comes back after a reload or a crash of the tab.
  // Each file is stored once under its name, beside the rest of the work: a change stores only
  // the manifest and the history. A source taken whole (a card opened) replaces what was stored,
  // its names being those of other files.
  var keeping = 0, database = null;
  var storedFiles = {};              // names of the files in storage
  var filesReplaced = false;         // the source was taken whole since it was last stored
  function openDatabase() {
    if (!database) {
      database = new Promise(function(resolve, reject) {
        var open = indexedDB.open('vellumio-designer', 1);
        open.onupgradeneeded = function() { open.result.createObjectStore('work'); };
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() { resolve(open.result); };
      });
      database.catch(function() { database = null; });
    }
    return database;
  }
  function store(mode, action) {
    return openDatabase().then(function(db) {
      return new Promise(function(resolve, reject) {
        var transaction = db.transaction('work', mode), request = action(transaction.objectStore('work'));
        transaction.oncomplete = function() { resolve(request.result); };
        transaction.onerror = function() { reject(transaction.error); };
      });
    });
  }
  function keep() {
    clearTimeout(keeping);
    keeping = setTimeout(function() {
      var names = Object.keys(work.files), replacing = filesReplaced;
      var kept = { manifest: work.manifest, fileNames: names, history: work.history, at: work.at,
                   screen: work.screen, name: $('file-name').value, saved: work.saved };
      filesReplaced = false;
      page.kept = store('readwrite', function(s) {
        if (replacing) {
          s.clear();
          storedFiles = {};
        }
        names.forEach(function(name) { if (!storedFiles[name]) s.put(work.files[name], 'file:' + name); });
        return s.put(kept, 'current');
      }).then(function() {
        names.forEach(function(name) { storedFiles[name] = true; });
      }).catch(function() { filesReplaced = filesReplaced || replacing; });
    }, 150);
  }
  // Where the browser can say which databases it has, nothing is made on disk to find none.
  function restore() {
    if (!window.indexedDB) return Promise.resolve(null);
    var listed = indexedDB.databases ? indexedDB.databases().catch(function() { return null; }) : Promise.resolve(null);
    return listed.then(function(list) {
      if (list && !list.some(function(d) { return d.name == 'vellumio-designer'; })) return null;
      return store('readonly', function(s) {
        var current = s.get('current');
        current.onsuccess = function() {
          var kept = current.result;
          if (!kept || kept.files) return;  // nothing, or kept with its files as before
          kept.files = {};
          (kept.fileNames || []).forEach(function(name) {
            var file = s.get('file:' + name);
            file.onsuccess = function() { if (file.result) kept.files[name] = file.result; };
          });
        };
        return current;
      });
    }).then(function(kept) {
      if (kept && kept.fileNames) kept.fileNames.forEach(function(name) { storedFiles[name] = true; });
      else filesReplaced = true;
      return kept;
    }).catch(function() { return null; });
  }

  // ---- Start.
  function wireControls() {
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-path]'), function(control) { wire(control); });
    Array.prototype.forEach.call(document.querySelectorAll('#controls [data-file], #add-sprite'), function(input) {
      input.addEventListener('change', function() { takeFile(input); });
    });
    Array.prototype.forEach.call(document.querySelectorAll('[data-screen]'), function(input) {
      input.addEventListener('change', function() {
        var value = Math.floor(Number(input.value)), before = work.screen.slice();
        work.screen[+input.dataset.screen] = value;
        var result = make(work.manifest);
        if (!result.ok) {
          work.screen = before;
          $('screen-width-error').textContent = result.error;
          input.value = before[+input.dataset.screen];
        } else {
          $('screen-width-error').textContent = '';
          keep();
        }
      });
    });
    $('add-band').onclick = function() { edit({ op: 'addBand' }, 'add-band'); };
    $('undo').onclick = function() { step(-1); };
    $('redo').onclick = function() { step(1); };
    $('open-card').addEventListener('change', function() {
      var file = this.files[0];
      this.value = '';
      if (file) openCard(file);
    });
    $('save-windows').onclick = function() { save(1, '.exe', 'application/octet-stream'); };
    $('save-page').onclick = function() { save(2, '.html', 'text/html'); };
    $('save-source').onclick = function() { save(3, '.zip', 'application/zip'); };
    $('file-name').addEventListener('change', keep);
    $('play-sound').onclick = playSound;
    document.addEventListener('keydown', function(event) {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      var key = event.key.toLowerCase();
      if (key == 'z' || key == 'y') {
        if (event.target.tagName == 'TEXTAREA' || (event.target.tagName == 'INPUT' && event.target.type == 'text')) {
          if (!(event.target.id == 'message')) return;
        }
        event.preventDefault();
        step(key == 'y' || event.shiftKey ? 1 : -1);
      }
    });
    // The preview follows the stage's width: a phone turned, a window resized, the layout settled.
    new ResizeObserver(function() {
      var width = $('stage').clientWidth;
      if (width == stageWidth) return;
      stageWidth = width;
      if (work.made) layOut(work.made);
    }).observe($('stage'));
    window.addEventListener('beforeunload', function(event) {
      if (work.saved) return;
      event.preventDefault();
      event.returnValue = '';
    });
    var depth = 0;
    document.addEventListener('dragenter', function(event) { event.preventDefault(); depth++; $('drop-hint').hidden = false; });
    document.addEventListener('dragleave', function() { if (--depth <= 0) { depth = 0; $('drop-hint').hidden = true; } });
    document.addEventListener('dragover', function(event) { event.preventDefault(); });
    document.addEventListener('drop', function(event) {
      event.preventDefault();
      depth = 0;
      $('drop-hint').hidden = true;
      var file = event.dataTransfer && event.dataTransfer.files[0];
      if (file) openCard(file);
    });
    var styles = answer(M._designer_frame_styles()), select = $('frame-style');
    var none = document.createElement('option');
    none.value = '';
    none.textContent = '(as set below)';
    select.appendChild(none);
    styles.forEach(function(name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      select.appendChild(option);
    });
  }

  var playing = null;
  function playSound() {
    var button = $('play-sound');
    if (playing) {
      playing.pause();
      URL.revokeObjectURL(playing.src);
      playing = null;
      button.textContent = 'Play sound';
      return;
    }
    var name = shown('/sound'), bytes = name && work.files[name];
    if (!bytes) {
      $('sound-error').textContent = 'The card has no sound of its own file to play here.';
      return;
    }
    playing = new Audio(URL.createObjectURL(new Blob([bytes])));
    playing.onended = function() { if (playing) playSound(); };
    playing.play().catch(function() {
      $('sound-error').textContent = 'This browser cannot play this sound; the card on Windows can.';
      playSound();
    });
    button.textContent = 'Stop sound';
  }

  // The card page's engine, compiled once: every preview page takes it from here.
  // Its two blocks are found as the page's assembly writes them, without parsing the whole shell.
  function shareEngine(shell) {
    var block = function(id) {
      var open = 'id="' + id + '">', from = shell.indexOf(open) + open.length;
      return unpack(fromBase64(shell.slice(from, shell.indexOf('<', from))), 'gzip');  // base64 holds no "<"
    };
    window.vellumioEngine = {
      module: block('engine-wasm').arrayBuffer().then(function(wasm) { return WebAssembly.compile(wasm); }),
      script: block('engine-script').text(),
      cardFor: cardFor,
    };
  }

  // The card page's shell is unpacked and its engine compiled while the designer's own module
  // is; the example is made as soon as the module is in, and shown once the preview page is.
  var shell = unpack(carried('page-shell'), 'deflate').arrayBuffer().then(function(buffer) {
    var bytes = new Uint8Array(buffer);
    shareEngine(decoder.decode(bytes));
    return bytes;
  });
  var kept = restore();

  function start(module) {
    M = module;
    page.module = M;
    var previewReady = shell.then(function(bytes) {
      call('designer_set_shell', [bytes]);
      var size = M._designer_preview_page(), answered = resultBytes(size);
      if (answered[0] == 123) throw new Error(JSON.parse(decoder.decode(answered)).error);  // "{": why not
      previewPage = decoder.decode(answered);
      readyStandby();
    });
    // The player is needed only to save: it is unpacked once the designer is ready.
    page.player = page.ready.then(function() {
      return unpack(carried('player'), 'deflate').arrayBuffer();
    }).then(function(buffer) {
      call('designer_set_player', [new Uint8Array(buffer)]);
    });
    wireControls();
    return kept.then(function(kept) {
      if (kept && kept.manifest) {
        work.files = {};
        Object.keys(kept.files).forEach(function(name) { putFile(name, kept.files[name]); });
        work.manifest = kept.manifest;
        work.history = kept.history;
        work.at = kept.at;
        work.screen = kept.screen;
        work.saved = kept.saved;
        $('file-name').value = kept.name || 'card';
        $('screen-width').value = work.screen[0];
        $('screen-height').value = work.screen[1];
      } else {
        takeSource(answer(M._designer_example()));
      }
      var result = make(work.manifest);
      if (!result.ok) $('status').textContent = result.error;
      fillControls();
      return previewReady;
    }).then(function() {
      if (work.made && !previewsAsked) show(work.made);
      return drawn;
    }).then(function() {
      page.loaded = true;
      readyResolve(true);
    });
  }

  // What the designer holds now, for its tests and benchmarks.
  page.state = function() {
    var made = work.made || {};
    return { manifest: JSON.parse(work.manifest), settings: work.settings, window: made.window, fits: made.fits,
             notes: made.notes, findings: made.findings, sprites: made.sprites, pictureInset: made.pictureInset,
             pictureScale: made.pictureScale, at: work.at, saved: work.saved };
  };

  function fail(error) {
    $('status').textContent = 'The designer could not start: ' + error;
    page.loaded = false;
    readyResolve(false);
  }

  var wasm = WebAssembly.compileStreaming(new Response(unpack(carried('designer-wasm'), 'gzip').body, { headers: { 'Content-Type': 'application/wasm' } }));
  unpack(carried('designer-script'), 'gzip').text().then(function(text) {
    var script = document.createElement('script');
    script.textContent = text;
    document.body.appendChild(script);
    return VellumioDesigner({
      instantiateWasm: function(imports, receive) {
        wasm.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
        }).catch(fail);
        return {};
      },
    });
  }).then(start).catch(fail);
})();
