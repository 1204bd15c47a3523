/** @file The browser side of the web back end (an emscripten --js-library): Web Audio voices, IndexedDB flushes, links, the page hooks. */
var QuillonWebLibrary = {
  $QW: {
    ctx: null,
    clips: {},    // file path -> {buffer, waiting: [voice ids]} while decoding, then {buffer}
    voices: {},   // voice id -> {source, gain, path, loop, volume, pitch}
    syncing: false,
    syncAgain: false,
    afterStore: [],  // what waits for the data folder to be stored whole (a reload)
    firstFrame: false,

    // Runs `done(error)` once everything written so far is in the browser's storage (or that
    // store failed): a store running now may have missed the latest writes, so the one after it
    // is waited for.
    storeThen: function (done) {
      QW.afterStore.push(done);
      _quillon_storage_flush();
    },

    context: function () {
      if (QW.ctx) return QW.ctx;
      var Ctor = window.AudioContext || window.webkitAudioContext;
      if (!Ctor) return null;
      QW.ctx = new Ctor();
      // Browsers keep sound off until the player touches the page: the first touch, click or
      // key resumes the context (and from then on whenever the tab comes back).
      var resume = function () {
        if (QW.ctx && QW.ctx.state !== 'running') QW.ctx.resume();
      };
      ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
        window.addEventListener(type, resume, {capture: true});
      });
      document.addEventListener('visibilitychange', function () {
        if (!QW.ctx) return;
        if (document.hidden) QW.ctx.suspend(); else QW.ctx.resume();
      });
      return QW.ctx;
    },

    clip: function (path) {
      var clip = QW.clips[path];
      if (clip) return clip;
      clip = QW.clips[path] = {buffer: null, waiting: [], failed: false};
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        clip.failed = true;
        console.error('Sound clip ' + path + ' could not be read');
        return clip;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      QW.ctx.decodeAudioData(copy, function (buffer) {
        clip.buffer = buffer;
        var waiting = clip.waiting;
        clip.waiting = [];
        waiting.forEach(function (id) { if (QW.voices[id]) QW.start(id); });
      }, function () {
        clip.failed = true;
        console.error('Sound clip ' + path + ' could not be decoded');
        clip.waiting.forEach(function (id) { delete QW.voices[id]; });
        clip.waiting = [];
      });
      return clip;
    },

    start: function (id) {
      var v = QW.voices[id];
      var clip = QW.clips[v.path];
      var source = QW.ctx.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = v.loop;
      source.playbackRate.value = v.pitch;
      var gain = QW.ctx.createGain();
      gain.gain.value = v.volume;
      source.connect(gain);
      gain.connect(QW.ctx.destination);
      source.onended = function () {
        if (QW.voices[id] && QW.voices[id].source === source) delete QW.voices[id];
      };
      v.source = source;
      v.gain = gain;
      source.start();
    },
  },

  quillon_audio_play: function (id, pathPtr, volume, pitch, loop) {
    var ctx = QW.context();
    if (!ctx) return 0;
    // A short sound asked for before the player's first touch would all sound at once when
    // the context resumes; only loops (music) wait for it.
    if (ctx.state !== 'running' && !loop) return 0;
    var path = UTF8ToString(pathPtr);
    var clip = QW.clip(path);
    if (clip.failed) return 0;
    QW.voices[id] = {source: null, gain: null, path: path, loop: !!loop, volume: volume, pitch: pitch};
    if (clip.buffer) QW.start(id); else clip.waiting.push(id);
    return 1;
  },

  quillon_audio_stop: function (id) {
    var v = QW.voices[id];
    if (!v) return;
    delete QW.voices[id];
    if (v.source) {
      try { v.source.stop(); } catch (e) { /* never started */ }
      v.source.disconnect();
    }
  },

  quillon_audio_playing: function (id) {
    return QW.voices[id] ? 1 : 0;
  },

  quillon_audio_volume: function (id, volume) {
    var v = QW.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },

  quillon_audio_pitch: function (id, pitch) {
    var v = QW.voices[id];
    if (!v) return;
    v.pitch = pitch;
    if (v.source) v.source.playbackRate.value = pitch;
  },

  // IndexedDB keeps what the in-memory data folder holds. One sync runs at a time (two would
  // race); writes during one are taken by the next. Each sync is one IndexedDB transaction,
  // so a tab closed or killed mid-way keeps the previous state whole.
  quillon_storage_flush__deps: ['$FS'],
  quillon_storage_flush: function () {
    if (QW.syncing) {
      QW.syncAgain = true;
      return;
    }
    QW.syncing = true;
    FS.syncfs(false, function (err) {
      QW.syncing = false;
      if (err) console.error('The saved game could not be stored in the browser: ' + err);
      if (QW.syncAgain) {
        QW.syncAgain = false;
        _quillon_storage_flush();
      }
      if (QW.syncing) return;
      var waiting = QW.afterStore;
      QW.afterStore = [];
      waiting.forEach(function (done) { done(err); });
      if (Module['onStorageFlushed']) Module['onStorageFlushed']();
    });
  },

  quillon_open_url: function (urlPtr) {
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
  },

  quillon_copy_text: function (textPtr) {
    var text = UTF8ToString(textPtr);
    // The clipboard needs a secure page and the player's gesture; without them the text is
    // still in the log and in the solutions folder.
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(function (e) { console.error('Not copied: ' + e); });
  },

  // A small "Open levels" control over the canvas, top right, shown only while the game offers
  // it (the menu: over a level it would cover the pad and the buttons): the chosen file's bytes
  // go to /picked in the in-memory file system and its path to the game, as a dropped file would.
  quillon_install_file_picker__deps: ['$FS', '$stringToNewUTF8'],
  quillon_install_file_picker: function () {
    if (document.getElementById('quillon-open-levels')) return;
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.txt,.sok,.xsb,text/plain';
    input.id = 'quillon-open-levels';
    input.style.display = 'none';
    var label = document.createElement('label');
    label.htmlFor = input.id;
    label.textContent = 'Open levels';
    label.id = 'quillon-open-levels-label';
    label.style.cssText = 'position:fixed;right:calc(8px + env(safe-area-inset-right));top:8px;z-index:5;' +
                          'padding:4px 10px;font:14px sans-serif;background:rgba(0,0,0,0.5);color:#fff;' +
                          'border-radius:6px;cursor:pointer;display:none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) return;
      var reader = new FileReader();
      reader.onload = function () {
        var name = file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'levels.txt';
        try {
          FS.mkdirTree('/picked');
          FS.writeFile('/picked/' + name, new Uint8Array(reader.result));
        } catch (e) {
          console.error('The file could not be handed to the game: ' + e);
          return;
        }
        var path = stringToNewUTF8('/picked/' + name);
        _quillon_file_picked(path);
        _free(path);
      };
      reader.onerror = function () { console.error('The file could not be read'); };
      reader.readAsArrayBuffer(file);
      input.value = '';
    });
    document.body.appendChild(input);
    document.body.appendChild(label);
  },

  quillon_offer_file_picker: function (offered) {
    var label = document.getElementById('quillon-open-levels-label');
    if (label) label.style.display = offered ? '' : 'none';
  },

  // Every object of a lost WebGL context is dead, and WebGL complains about each one deleted
  // after the context came back. Forgotten here, the renderer's deletes of those names are the
  // silent no-ops OpenGL makes of unknown names; the counter goes on, so no name is reused.
  quillon_gl_forget_objects__deps: ['$GL'],
  quillon_gl_forget_objects: function () {
    [GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures, GL.shaders, GL.vaos, GL.queries,
     GL.samplers, GL.transformFeedbacks, GL.syncs].forEach(function (table) { if (table) table.fill(null); });
  },

  // How long a lost context is waited for before the game makes a new one: ?contextwait=SECONDS
  // (a test shortens it), else -1 for the game's own wait; a value that is no wait says so.
  quillon_context_wait: function () {
    var asked = new URLSearchParams(location.search).get('contextwait');
    if (asked === null) return -1;
    var seconds = Number(asked);
    if (asked.trim() === '' || !isFinite(seconds) || seconds < 0) {
      console.error('Unknown ?contextwait=' + asked + ' (seconds, 0 or more); the game\'s own wait is used');
      return -1;
    }
    return seconds;
  },

  // A fresh canvas in the place of the one the selector finds, with its id, class, style and
  // other attributes (so the page's CSS and inline handlers hold), and the focus if it had it.
  // The old one keeps no id, so nothing finds it again. Module.onCanvasReplaced(fresh, old) lets
  // a page move listeners of its own. 0 when there is no such canvas.
  quillon_canvas_replace: function (selectorPtr) {
    var old = document.querySelector(UTF8ToString(selectorPtr));
    if (!old || !old.parentNode) return 0;
    var fresh = document.createElement('canvas');
    for (var i = 0; i < old.attributes.length; i++) fresh.setAttribute(old.attributes[i].name, old.attributes[i].value);
    var focused = document.activeElement === old;
    old.parentNode.replaceChild(fresh, old);
    old.removeAttribute('id');
    if (Module['canvas'] === old) Module['canvas'] = fresh;
    if (focused) fresh.focus();
    if (Module['onCanvasReplaced']) Module['onCanvasReplaced'](fresh, old);
    return 1;
  },

  // The page can no longer draw: a message over the canvas with a button that reloads, once
  // the save is in the browser's storage so that the reload loses nothing.
  quillon_show_lost_context__deps: ['quillon_storage_flush'],
  quillon_show_lost_context: function (titlePtr, textPtr, buttonPtr) {
    var box = document.getElementById('quillon-lost-context');
    if (!box) {
      box = document.createElement('div');
      box.id = 'quillon-lost-context';
      box.setAttribute('role', 'alertdialog');
      box.style.cssText = 'position:fixed;inset:0;z-index:30;display:flex;flex-direction:column;align-items:center;' +
                          'justify-content:center;gap:18px;padding:24px;box-sizing:border-box;text-align:center;' +
                          'background:rgba(27,36,48,0.92);color:#f2efe6;font:16px/1.4 system-ui,sans-serif';
      var title = document.createElement('h1');
      title.style.cssText = 'margin:0;font-size:28px';
      var text = document.createElement('p');
      text.style.cssText = 'margin:0;max-width:36em';
      var button = document.createElement('button');
      button.type = 'button';
      button.style.cssText = 'font:inherit;font-size:20px;padding:10px 28px;border:0;border-radius:10px;' +
                             'background:#f0b43c;color:#1b2430;cursor:pointer';
      var note = document.createElement('p');
      note.style.cssText = 'margin:0;max-width:36em;color:#f0b43c;display:none';
      var storeFailed = false;
      button.addEventListener('click', function () {
        button.disabled = true;
        QW.storeThen(function (err) {
          // After a failed store the player has been told: the next press tries once more and
          // reloads whatever comes of it, as asked.
          if (!err || storeFailed) return location.reload();
          storeFailed = true;
          button.disabled = false;
          note.textContent = 'The saved game could not be stored in the browser (' + err + '); a reload now loses ' +
                             'what was not stored. Press again to try once more and reload.';
          note.style.display = '';
        });
      });
      box.appendChild(title);
      box.appendChild(text);
      box.appendChild(button);
      box.appendChild(note);
      document.body.appendChild(box);
    }
    box.children[0].textContent = UTF8ToString(titlePtr);
    box.children[1].textContent = UTF8ToString(textPtr);
    box.children[2].textContent = UTF8ToString(buttonPtr);
    box.style.display = 'flex';
  },

  // The way the canvas keeps its pixels the page asks for (?canvas=keep|copy|redraw): 1, 2, 3,
  // or 0 for the game's own choice; a word it does not know says so and is the game's choice.
  quillon_canvas_choice: function () {
    var asked = new URLSearchParams(location.search).get('canvas');
    if (asked === null) return 0;
    var choice = ['keep', 'copy', 'redraw'].indexOf(asked) + 1;
    if (!choice) console.error('Unknown ?canvas=' + asked + ' (keep, copy or redraw); the game\'s own choice is used');
    return choice;
  },

  // A level of the packs to start straight in, as `--level N` does on the desktop (?level=N, for
  // measuring a level): 0 for the game's own start; a value that is no level says so.
  quillon_start_level: function () {
    var asked = new URLSearchParams(location.search).get('level');
    if (asked === null) return 0;
    var level = Number(asked);
    if (!/^[0-9]+$/.test(asked) || level < 1 || level > 750) {
      console.error('Unknown ?level=' + asked + ' (1 to 750); the game starts as usual');
      return 0;
    }
    return level;
  },

  // Whether the canvas is multisampled: yes unless the page asks ?antialias=0 (for measuring).
  quillon_canvas_antialias: function () {
    return new URLSearchParams(location.search).get('antialias') === '0' ? 0 : 1;
  },

  quillon_frame_drawn: function () {
    // Pictures drawn since the start, for the measurements (window.quillon.framesDrawn()).
    Module['framesDrawn'] = (Module['framesDrawn'] || 0) + 1;
    if (QW.firstFrame) return;
    QW.firstFrame = true;
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
};

autoAddDeps(QuillonWebLibrary, '$QW');
mergeInto(LibraryManager.library, QuillonWebLibrary);
