// The page that hosts Fraction Shake (see README.md beside it): it gives the game its player
// and saved progress, keeps what the game saves, and starts the game on its canvas.
(function () {
  'use strict';
  var address = new URLSearchParams(window.location.search);
  var player = {
    id: address.get('id') || '0',
    user: address.get('user') || 'Player',
  };
  var progressKey = 'fraction-shake.progress.' + player.id;

  function storedProgress() {
    try {
      return window.localStorage.getItem(progressKey) || '';
    } catch (error) {  // storage refused (a private window, a strict setting)
      return '';
    }
  }
  function storeProgress(text) {
    try {
      window.localStorage.setItem(progressKey, text);
    } catch (error) {
      console.warn('Fraction Shake page: the progress could not be stored:', error);
    }
  }

  function send(element, method, value) {
    Module.ccall('fs_page_message', null, ['string', 'string', 'string'], [element, method, String(value)]);
  }

  // The progress record is the first element of the "[progress, extra]" text the game saves.
  function progressOf(gameInfo) {
    try {
      var parsed = JSON.parse(gameInfo);
      if (Array.isArray(parsed) && parsed.length > 0 && parsed[0] && typeof parsed[0] === 'object')
        return JSON.stringify(parsed[0]);
    } catch (error) {
      console.warn('Fraction Shake page: the game sent a text that is not JSON:', gameInfo);
    }
    return null;
  }

  window.hostPage = {
    player: player,
    gameInfoLog: [],
    // The game's calls: a function name and its arguments (strings and numbers).
    call: function (name, args) {
      if (name === 'GetInitialInfo') {
        var element = args[0], setSave = args[1], setId = args[2], setUser = args[3];
        // Answered once the game's call has returned, never from inside it.
        Promise.resolve().then(function () {
          send(element, setSave, storedProgress());
          send(element, setId, player.id);
          send(element, setUser, player.user);
        });
      } else if (name === 'setGameInfo') {
        var text = String(args[0]);
        console.info('Fraction Shake setGameInfo:', text);
        window.hostPage.gameInfoLog.push(text);
        var progress = progressOf(text);
        if (progress !== null) storeProgress(progress);
      } else {
        console.warn('Fraction Shake page: no such page function:', name, args);
      }
    },
  };

  var gameArguments = [];
  if (address.has('demo')) gameArguments.push('--demo');
  if (address.has('speed')) gameArguments.push('--speed', address.get('speed'));
  if (address.has('levels')) gameArguments.push('--levels', address.get('levels'));

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: gameArguments,
    print: function (text) { console.info(text); },
    printErr: function (text) { console.warn(text); },
  };
  // The first look at the page's storage opens it, which takes a few milliseconds: taken now,
  // while the program downloads, not when the game asks for its save just before its first frame.
  storedProgress();

  window.addEventListener('fs-first-frame', function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
  });
})();
