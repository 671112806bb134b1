<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Files</name>
    <message>
        <location filename="../Files.cpp" line="33"/>
        <source>ファイル &quot;%1&quot; に書き込めません。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../Files.cpp" line="36"/>
        <source>ファイル &quot;%1&quot; を作成できません。%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAtlasWindow</name>
    <message>
        <location filename="../AtlasWindow.cpp" line="46"/>
        <source>Vorlune Atlas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="56"/>
        <source>表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="60"/>
        <source>すべての世界</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="60"/>
        <source>シードリスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="61"/>
        <source>お気に入り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="61"/>
        <source>検索結果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="64"/>
        <source>ページ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="68"/>
        <source>移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="70"/>
        <source>大きさ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="86"/>
        <source>最初のページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="87"/>
        <source>最後のページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="89"/>
        <location filename="../AtlasWindow.cpp" line="192"/>
        <source>検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="90"/>
        <source>スケッチ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="95"/>
        <source>探す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="100"/>
        <source>世界</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="111"/>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="125"/>
        <source>停止しました: %1 個見つかりました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="126"/>
        <source>完了: %1 個見つかりました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="137"/>
        <source>ファイル(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="138"/>
        <source>シードリストを開く...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="140"/>
        <source>シードリストを開く</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="140"/>
        <source>シードリスト (*.txt *.csv);;すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="143"/>
        <source>お気に入りを読み込む...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="145"/>
        <source>お気に入りを読み込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="145"/>
        <source>シードリスト (*.txt);;すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="150"/>
        <source>お気に入りを書き出す...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="152"/>
        <source>お気に入りを書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="153"/>
        <source>シードリスト (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="163"/>
        <source>終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="174"/>
        <source>尺度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="174"/>
        <source>最小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="174"/>
        <source>最大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="174"/>
        <source>領域 X0..X1,Y0..Y1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="177"/>
        <source>条件を追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="178"/>
        <source>条件を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="185"/>
        <source>なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="200"/>
        <source>似ている世界のページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="201"/>
        <source>違うセルの数の上限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="202"/>
        <source>スレッド数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="204"/>
        <source>条件 (すべて満たす世界を探します)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="251"/>
        <source>陸地</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="252"/>
        <source>問わない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="278"/>
        <source>ペン %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="284"/>
        <source>塗りつぶし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="287"/>
        <source>消去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="289"/>
        <source>読み込む...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="292"/>
        <source>スケッチを読み込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="293"/>
        <source>画像 (*.png *.bmp *.ppm);;すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="301"/>
        <source>保存...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="304"/>
        <source>スケッチを保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="304"/>
        <source>PNG 画像 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="319"/>
        <source>最も近い世界を探す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="329"/>
        <source>件数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="404"/>
        <source>最初のページが最後のページより大きい</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="428"/>
        <source>条件 %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="455"/>
        <source>%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5 秒</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDetailView</name>
    <message>
        <location filename="../DetailView.cpp" line="27"/>
        <source>海</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="28"/>
        <source>平地</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="29"/>
        <source>森</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="30"/>
        <source>山</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="31"/>
        <source>氷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="32"/>
        <source>砂漠</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="33"/>
        <source>島</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="34"/>
        <source>最大の陸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="35"/>
        <source>湖</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="36"/>
        <source>海岸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="77"/>
        <source>標本 %1 個の世界のうち %2% がこれより少ない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="146"/>
        <source>世界を選んでください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="159"/>
        <location filename="../DetailView.cpp" line="273"/>
        <source>☆ お気に入り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="161"/>
        <source>シードをコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="162"/>
        <source>保存...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="169"/>
        <source>種類</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="169"/>
        <source>セル数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="169"/>
        <source>割合</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="169"/>
        <source>標本の中で</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="237"/>
        <source>ページ %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="273"/>
        <source>★ お気に入り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="291"/>
        <source>名前を付けて保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="292"/>
        <source>PNG 画像 (*.png);;ビットマップ (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFavourites</name>
    <message>
        <location filename="../Favourites.cpp" line="84"/>
        <source>お気に入りのファイル &quot;%1&quot; が読めないため、上書きしません。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
