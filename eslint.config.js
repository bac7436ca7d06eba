// ESLint for the page's scripts (web/) and the Node scripts that build, test and measure it.
//
// The page's scripts are plain scripts that the build joins into one function inside the
// page (cmake/web_page.cmake): each names what it takes from the others in a
// `/* global ... */` comment and what it gives them in an `/* exported ... */` one.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: { sourceType: 'script', ecmaVersion: 2022, globals: globals.browser },
    rules: { strict: ['error', 'never'] },
  },
  {
    // The service worker runs in a worker of its own, with a service worker's globals.
    files: ['web/sw.js'],
    languageOptions: { globals: globals.serviceworker },
  },
  {
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'cmake/**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', ecmaVersion: 2022, globals: globals.node },
  },
  {
    // Functions that these hand to a browser to run in the page.
    files: ['tests/web/*.mjs', 'bench/page.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
