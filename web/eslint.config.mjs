// ESLint's checks for the page: its modules (src/, in the browser and in
// workers), the npm package's module (npm/, in Node and browsers) and its
// tests and benchmark (tests/, in Node).
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    files: ['src/**/*.js', 'npm/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: {...globals.browser, ...globals.worker},
    },
    rules: {
      'no-unused-vars': ['error', {args: 'after-used', caughtErrors: 'none'}],
      'prefer-const': 'error',
      'no-var': 'error',
      eqeqeq: ['error', 'always'],
    },
  },
  {
    files: ['npm/**/*.js'],  // the package runs in Node.js too
    languageOptions: {globals: {...globals.browser, ...globals.node}},
  },
  {
    files: ['tests/**/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
